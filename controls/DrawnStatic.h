#pragma once
// The base of the drawn controls: each paint composes one picture off
// screen (the background bitmap, pixels of the mask colour transparent so
// the button face shows, then the control's own drawing) and copies it to
// the window in one go. No drawing object survives a paint; the background
// over the button face is composed once and kept, so a paint starts from a
// copy of it and only the control's own drawing is done anew.
#include <QImage>
#include <QWidget>

#include <vector>

class QPainter;

class CDrawnStatic : public QWidget {
public:
    explicit CDrawnStatic(QWidget* parent = nullptr);
    ~CDrawnStatic() override;

    // The page or window that owns the control (the graphs call back into it).
    void* m_pOwner = nullptr;

    // Renders the control's picture as the next paint would draw it
    // (m_width x m_height), for tests and for the paint itself.
    QImage RenderPicture();

    // True between the start and the end of a paint.
    bool InPaint() const { return m_pMemDC != nullptr; }
    // True while the drawing goes to the window (a paint, not RenderPicture).
    bool InWindowPaint() const { return m_windowPaint; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Steps 2-3: the off-screen picture filled with the button face and the
    // background bitmap drawn over it.
    void CreateMemoryDC();
    void DeleteMemoryDC();
    // The control's own drawing into the picture; the base draws nothing.
    virtual void DrawContent(QPainter& painter);
    // The background bitmap of this paint (the level meter chooses it per paint).
    virtual int BackgroundBitmapId() const { return m_bitmapId; }

    QImage* m_pMemBitmap = nullptr;
    QPainter* m_pMemDC = nullptr;
    int m_bitmapId = 0;
    int m_imageWidth = 0;
    unsigned m_maskColour = 0xC0C0C0;
    int m_blitX = 0;
    int m_blitY = 0;
    int m_height = 0;
    int m_width = 0;

private:
    // The button face with the masked background image over it, by what it
    // was made of (the level meter switches between two bitmaps).
    struct KeptBackground {
        int bitmapId, imageWidth, width, height;
        unsigned maskColour;
        QRgb face;
        QImage picture;
    };
    const QImage& Background(int bitmapId);
    std::vector<KeptBackground> m_backgrounds;
    bool m_windowPaint = false;
};
