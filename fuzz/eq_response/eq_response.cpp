// EQ responses from raw record bytes: every type, index and level byte a
// file or device may hold gives a curve of numbers at every point (minus
// infinity only where a notch meets its own frequency, which the graphs
// draw at their lower edge; never NaN or plus infinity), and every band
// lands on the graph.
#include <cmath>
#include <limits>

#include "controls/kvd/EqResponse.h"
#include "fuzz/FuzzSupport.h"

namespace {

void CheckCurve(const GraphResponse& curve)
{
    for (double v : curve)
        FUZZ_CHECK(!std::isnan(v) && v < std::numeric_limits<double>::infinity());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool axis = (FillGraphFrequencyAxis(), true);
    (void)axis;

    FuzzInput in(data, size);
    ProgramRecord rec;
    in.fill(rec);
    static GraphResponse curve;

    for (const auto& band : rec.peqBand)
        for (const EqBand& b : band) {
            ComputeEqSection(b, curve);
            CheckCurve(curve);
            const int column = GraphColumn(b.frequency);
            FUZZ_CHECK(column >= 0 && column < GraphPointCount);
        }
    for (const EqBand& b : rec.sideEq) {
        ComputeEqSection(b, curve);
        CheckCurve(curve);
    }
    for (const OutputRecord& out : rec.output) {
        ComputeHpfResponse(out, curve);
        CheckCurve(curve);
        ComputeLpfResponse(out, curve);
        CheckCurve(curve);
        ComputeOutputTotal(out, curve);
        CheckCurve(curve);
        FUZZ_CHECK(!std::isnan(OutputLevelDb(out.level)));
    }
    for (int input = -1; input <= 2; ++input) {
        ComputePeqTotal(rec, input, curve);
        CheckCurve(curve);
    }
    return 0;
}
