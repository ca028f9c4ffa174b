/*
 * Tab 0 holds the source, the input select, the generator type, the generator Off button and three
 * generator fields. Each control writes its value into the current program record and then sends
 * it as a parameter. Each of the three fields is described by a TypedField that is built again on
 * every use: its edit, its range, its text and its get, set and send steps. Both the spin step and
 * the typed commit run through that same field. Choosing the signal generator, sine or pink noise
 * turns the generator off before the new source or type is sent.
 */
#include "pages/InputPage.h"

#include "core/kvd/ShownValues.h"

#include "platform/Controls.h"
#include "platform/Drawing.h"
#include "resources/PageTemplates.h"

#include <QIcon>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

using namespace resources;

namespace {

// Five input-select radios, with ids IdcInputSelect0 to IdcInputSelect0 + 4, stand for select
// values 0 to 4.
constexpr int InputSelectCount = 5;

// Both the reading in OnInitDialog and the writing in OnInputSelect go through this function, so
// they use the same byte. The index is capped at 8.
std::uint8_t& InputSelect(ProgramRecord& rec)
{
    // Only element 0 is ever edited; an index past the array would be a slip.
    return rec.inputSelect[std::min<std::uint32_t>(g_inputSelectIndex, 8)];
}

} // namespace

CInputPage::CInputPage() : CPageBase(InputPageTemplate()) {}

CInputPage::~CInputPage() = default;

// The sine level field: a byte in Program().sineLevel, shown through SineLevelShown and LevelText
// with a "dBFS" suffix, and sent as ParamSineLevel. A value is cut to a byte when it is stored.
CPageBase::TypedField CInputPage::SineLevelField()
{
    TypedField f;
    f.edit = Item<QLineEdit>(IdcSineLevelEdit);
    f.args = TypedSineLevel;
    f.format = "%sdBFS";
    f.text = LevelText;
    f.shown = SineLevelShown;
    f.get = [] { return int(Program().sineLevel); };
    f.set = [](int i) { Program().sineLevel = std::uint8_t(i); };
    f.send = [this](int i) { SendParam(ParamSineLevel, std::uint32_t(i)); };
    return f;
}

// Unlike the two level fields, the frequency field sets no shown mapping. Its text comes straight
// from FrequencyText with "Hz".
CPageBase::TypedField CInputPage::SineFrequencyField()
{
    TypedField f;
    f.edit = Item<QLineEdit>(IdcSineFrequencyEdit);
    f.args = TypedSineFrequency;
    f.format = "%sHz";
    f.text = FrequencyText;
    f.get = [] { return int(Program().sineFrequency); };
    f.set = [](int i) { Program().sineFrequency = std::uint8_t(i); };
    f.send = [this](int i) { SendParam(ParamSineFrequency, std::uint32_t(i)); };
    return f;
}

// The pink noise level uses the plain level range and text with "dB", not the sine level's "dBFS".
CPageBase::TypedField CInputPage::PinkLevelField()
{
    TypedField f;
    f.edit = Item<QLineEdit>(IdcPinkLevelEdit);
    f.args = TypedLevel;
    f.format = "%sdB";
    f.text = LevelText;
    f.shown = LevelShown;
    f.get = [] { return int(Program().pinkNoiseLevel); };
    f.set = [](int i) { Program().pinkNoiseLevel = std::uint8_t(i); };
    f.send = [this](int i) { SendParam(ParamPinkNoiseLevel, std::uint32_t(i)); };
    return f;
}

// The controls are set from the record first, then their signals are connected, and the base class
// runs last.
bool CInputPage::OnInitDialog()
{
    const ProgramRecord& rec = Program();

    // The picture row: 32-pixel icons side by side from the first one's place.
    if (auto* left = Item<QWidget>(IdcIconLeft)) {
        // The middle and right icons are placed at x + 32 and x + 64 of the left one, each 32 by
        // 32. They are placed only when the left icon exists.
        const QPoint at = left->pos();
        left->setGeometry(at.x(), at.y(), 32, 32);
        if (auto* middle = Item<QWidget>(IdcIconMiddle))
            middle->setGeometry(at.x() + 32, at.y(), 32, 32);
        if (auto* right = Item<QWidget>(IdcIconRight))
            right->setGeometry(at.x() + 64, at.y(), 32, 32);
    }

    // An id that is missing from the template is skipped, so no null button is touched.
    auto check = [this](int id, bool on) {
        if (auto* b = Item<QAbstractButton>(id))
            b->setChecked(on);
    };
    // A sourceMode of 0 means the inputs. Any other byte, for example 2, checks the generator
    // radio.
    check(IdcInputRadio, rec.sourceMode == 0);
    check(IdcSignalGeneratorRadio, rec.sourceMode != 0);
    // When the stored select is outside 0 to 4, no select radio is checked.
    const int select = InputSelect(Program());
    for (int k = 0; k < InputSelectCount; ++k)
        check(IdcInputSelect0 + k, select == k);
    // A generatorType of 0 means pink noise. Any other value checks the sine radio.
    check(IdcPinkNoiseRadio, rec.generatorType == 0);
    check(IdcSineWaveRadio, rec.generatorType != 0);

    m_offButton = Item<QPushButton>(IdcGeneratorOffButton);
    // The Off button shows as pressed for any generatorOn other than 1. For example, 0 and 2 both
    // show it pressed.
    ShowOffButton(rec.generatorOn != 1);

    auto clicked = [this](int id, auto handler) {
        if (auto* b = Item<QAbstractButton>(id))
            connect(b, &QAbstractButton::clicked, this, handler);
    };
    clicked(IdcInputRadio, [this] { OnInputRadio(); });
    clicked(IdcSignalGeneratorRadio, [this] { OnSignalGeneratorRadio(); });
    // k is captured by value, so each radio passes its own index 0 to 4.
    for (int k = 0; k < InputSelectCount; ++k)
        clicked(IdcInputSelect0 + k, [this, k] { OnInputSelect(k); });
    clicked(IdcSineWaveRadio, [this] { OnSineWave(); });
    clicked(IdcPinkNoiseRadio, [this] { OnPinkNoise(); });
    clicked(IdcGeneratorOffButton, [this] { OnGeneratorOff(); });

    // Each up-down control drives its edit's arrow keys. Its stepped(delta) signal reaches the
    // member handler through the pointer to member.
    auto spin = [this](int spinId, int editId, void (CInputPage::*handler)(int)) {
        if (auto* s = Item<platform::UpDownControl>(spinId)) {
            s->SetArrowKeysEdit(Item<QLineEdit>(editId));
            connect(s, &platform::UpDownControl::stepped, this, [this, handler](int d) { (this->*handler)(d); });
        }
    };
    spin(IdcSineLevelSpin, IdcSineLevelEdit, &CInputPage::OnSineLevelSpin);
    spin(IdcSineFrequencySpin, IdcSineFrequencyEdit, &CInputPage::OnSineFrequencySpin);
    spin(IdcPinkLevelSpin, IdcPinkLevelEdit, &CInputPage::OnPinkLevelSpin);

    // The edits get their text from the record before their commit handlers are attached.
    ShowFieldText(SineLevelField());
    ShowFieldText(SineFrequencyField());
    ShowFieldText(PinkLevelField());
    WatchEdit(Item<QLineEdit>(IdcSineLevelEdit), [this] { CommitSineLevel(); });
    WatchEdit(Item<QLineEdit>(IdcSineFrequencyEdit), [this] { CommitSineFrequency(); });
    WatchEdit(Item<QLineEdit>(IdcPinkLevelEdit), [this] { CommitPinkLevel(); });

    return CPageBase::OnInitDialog();
}

// The button is missing until the window exists. The off icon goes with the pressed state. When
// the image fails to load, the icon is cleared and the icon size is left alone.
void CInputPage::ShowOffButton(bool pressed)
{
    if (!m_offButton)
        return;
    m_offButton->setChecked(pressed);
    const QImage image = platform::LoadImageResource(pressed ? IconGeneratorOff : IconGeneratorOn);
    m_offButton->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
    if (!image.isNull())
        m_offButton->setIconSize(image.size());
}

// Only the button needs the window. The record and the send happen in every case, so the source
// and type handlers can call this before the page is built.
void CInputPage::GeneratorOff()
{
    if (IsWindowCreated())
        ShowOffButton(true);
    Program().generatorOn = 0;
    SendParam(ParamGeneratorOn, 0);
}

void CInputPage::OnInputRadio()
{
    Program().sourceMode = 0;
    SendParam(ParamSourceMode, 0);
}

// The unit gets generatorOn 0 before it gets source mode 1.
void CInputPage::OnSignalGeneratorRadio()
{
    Program().sourceMode = 1;
    GeneratorOff();
    SendParam(ParamSourceMode, 1);
}

void CInputPage::OnInputSelect(int select)
{
    InputSelect(Program()) = std::uint8_t(select);
    SendParam(ParamInputSelect, std::uint32_t(select));
}

// As with pink noise below, a type change turns the generator off first, and only then is the type
// sent.
void CInputPage::OnSineWave()
{
    Program().generatorType = 1;
    GeneratorOff();
    SendParam(ParamGeneratorType, 1);
}

void CInputPage::OnPinkNoise()
{
    Program().generatorType = 0;
    GeneratorOff();
    SendParam(ParamGeneratorType, 0);
}

void CInputPage::OnGeneratorOff()
{
    // The button has toggled already: pressed means off.
    const bool pressed = m_offButton && m_offButton->isChecked();
    ShowOffButton(pressed);
    // An unchecked button means the generator is on (1). The value sent is read back from the
    // record.
    Program().generatorOn = pressed ? 0 : 1;
    SendParam(ParamGeneratorOn, Program().generatorOn);
}

// When the stepped value equals the stored byte, nothing is written, shown or sent. Otherwise the
// record, the edit text and the unit are updated in that order.
void CInputPage::StepField(const TypedField& field, int delta)
{
    // From the value shown; a stored byte past the control's top that the
    // step brings into range counts as a change, so the unit gets it.
    const int before = field.get();
    const int after = StepIndex(ShownIndex(field), delta, field.args.min, field.args.max);
    if (after == before)
        return;
    field.set(after);
    ShowFieldText(field);
    field.send(after);
}

// Each spin builds its field again, so it steps with the same range and text as a typed value.
void CInputPage::OnSineLevelSpin(int delta) { StepField(SineLevelField(), delta); }
void CInputPage::OnSineFrequencySpin(int delta) { StepField(SineFrequencyField(), delta); }
void CInputPage::OnPinkLevelSpin(int delta) { StepField(PinkLevelField(), delta); }

// A typed value goes through CommitTyped with the same field the spin uses.
void CInputPage::CommitSineLevel() { CommitTyped(SineLevelField()); }
void CInputPage::CommitSineFrequency() { CommitTyped(SineFrequencyField()); }
void CInputPage::CommitPinkLevel() { CommitTyped(PinkLevelField()); }
