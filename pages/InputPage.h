#pragma once
// Tab 0: the source (inputs or signal generator), the input select and the
// signal generator's type, Off button, sine frequency and levels.
#include "pages/PageBase.h"

class CControllerDlg;
class QPushButton;

class CInputPage : public CPageBase {
    Q_OBJECT
public:
    CInputPage();
    ~CInputPage() override;

    bool OnInitDialog() override;

    void OnInputRadio();
    void OnSignalGeneratorRadio();
    void OnInputSelect(int select);  // 0-4
    void OnSineWave();
    void OnPinkNoise();
    void OnGeneratorOff();
    // delta: +1 upper arrow, -1 lower arrow.
    void OnSineLevelSpin(int delta);
    void OnSineFrequencySpin(int delta);
    void OnPinkLevelSpin(int delta);
    void CommitSineLevel();
    void CommitSineFrequency();
    void CommitPinkLevel();

    // The generator Off button (1208) while the window exists, else null.
    QPointer<QPushButton> m_offButton;

private:
    // Off button pressed, generatorOn 0, sent.
    void GeneratorOff();
    void ShowOffButton(bool pressed);
    void StepField(const TypedField& field, int delta);
    TypedField SineLevelField();
    TypedField SineFrequencyField();
    TypedField PinkLevelField();
};
