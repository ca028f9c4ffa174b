#pragma once
// The target list of both programs' store dialogs stays usable while a
// target's preview is out, so no key press is lost; the target follows the
// highlighted line. A line chosen while a preview is out waits for that
// preview's answer (only the latest such choice), and the answer belongs
// to the number it was asked for. The dialog stays busy through the whole
// chain, so Store Exec only ever writes the highlighted line, previewed.
class TargetChoice {
public:
    // The list's line became n. True: take n now. False: a preview is out
    // and n waits for its answer.
    bool Choose(int n)
    {
        if (!m_previewOut)
            return true;
        m_waiting = n;
        return false;
    }

    // A preview went out.
    void PreviewSent() { m_previewOut = true; }

    // The preview asked for answered has its answer: the line chosen since,
    // to be taken now, or -1 when there is none or it is that same number.
    int Answered(int answered)
    {
        const int next = m_waiting == answered ? -1 : m_waiting;
        m_previewOut = false;
        m_waiting = -1;
        return next;
    }

private:
    bool m_previewOut = false;
    int m_waiting = -1;
};
