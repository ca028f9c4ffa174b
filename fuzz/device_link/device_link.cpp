// The device link over an in-memory line, on the manual clock, fed whatever
// the far end may send: every frame it writes starts with "(" and the unit
// ID and holds no further "(" of the arguments' making, a reply never
// outgrows its buffer, and once the far end falls silent every command ends
// within its time-out, so the link comes back idle.
#include <algorithm>
#include <memory>

#include "core/kvd/Settings.h"
#include "core/link/DeviceLink.h"
#include "fuzz/FuzzSupport.h"
#include "platform/SerialDevice.h"
#include "platform/Timers.h"

namespace {

class FuzzLink : public DeviceLink, public platform::TimerOwner {
public:
    explicit FuzzLink(Variant v) : DeviceLink(v) {}
    ~FuzzLink() override { KillAllTimers(); }
    void LinkSetTimer(int id, int ms) override { SetTimer(id, ms); }
    void LinkKillTimer(int id) override { KillTimer(id); }
    void OnTimer(int id) override { OnLinkTimer(id); }
};

constexpr int MaxSends = 12;
// The longest a transaction lasts without another character: the longest
// first-character time-out (10 s) and the 1 s after the last chunk.
constexpr int LongestTransactionMs = 11000 + 100;

void CheckFrames(const platform::MemoryLine& line, std::size_t& seen, bool controller)
{
    char head[4];
    std::snprintf(head, sizeof head, "(%02u", static_cast<unsigned>(g_connectedId));
    for (; seen < line.frames.size(); ++seen) {
        const std::string& frame = line.frames[seen];
        FUZZ_CHECK(frame.compare(0, 3, head) == 0);
        const auto opens = std::count(frame.begin(), frame.end(), '(');
        // The controller's parameter frame ends with its own "(" ID "ME".
        const bool restart = controller && frame.size() > 3 && frame[3] == '$';
        FUZZ_CHECK(opens == (restart ? 2 : 1));
        if (restart)
            FUZZ_CHECK(frame.compare(frame.size() - 5, 5, std::string(head) + "ME") == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const std::uint8_t setup = in.byte();
    const bool controller = setup % 2 == 0;

    platform::ManualClock clock;
    auto line = std::make_shared<platform::MemoryLine>();
    platform::SetSerialDeviceFactory([line] { return platform::CreateMemorySerialDevice(line); });
    g_connectedId = 1 + setup / 2 % 99;
    {
        FuzzLink link(controller ? DeviceLink::Variant::Controller : DeviceLink::Variant::BackupTool);
        link.ResetLink();
        std::string port = "1";
        FUZZ_CHECK(link.OpenDevicePort(port) == 1);

        std::size_t seen = 0;
        int sends = 0;
        while (!in.empty()) {
            const std::uint8_t op = in.byte();
            switch (op % 4) {
            case 0: {
                if (sends++ >= MaxSends)
                    break;
                FrameArgs args;
                for (std::string* slot : {&args.code, &args.value, &args.arg2, &args.arg3, &args.programNo,
                                          &args.data, &args.text})
                    if (in.byte() % 2)
                        *slot = in.piece();
                if (in.byte() % 2)
                    args.data = in.bytes(1015);
                std::snprintf(link.m_programNoText, sizeof link.m_programNoText, "%03u", in.byte() % 60u);
                FUZZ_CHECK(link.SendCommand(op / 4 % CommandCount, std::move(args)) == 1);
                break;
            }
            case 1:
                line->put(in.piece());
                break;
            case 2:
                clock.advance(in.byte() * 10);
                break;
            default:
                if (controller)
                    link.m_levelStreamOn = op / 4 % 2;
                break;
            }
            FUZZ_CHECK(link.m_replyReceived <= DeviceLink::ReplyCapacity);
            CheckFrames(*line, seen, controller);
        }

        link.m_levelStreamOn = 0;
        for (int ms = 0; ms < (MaxSends + 2) * LongestTransactionMs && !link.IsLinkIdle(); ms += 1000)
            clock.advance(1000);
        FUZZ_CHECK(link.IsLinkIdle());
        CheckFrames(*line, seen, controller);
        link.ResetLink();
    }
    platform::SetSerialDeviceFactory({});
    g_connectedId = 0;
    return 0;
}
