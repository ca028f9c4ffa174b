#pragma once
// The Compressor page's drawings: the transfer-curve graph (picture 140 with
// each shown input's curve over it) and one gain-reduction bar (picture 249
// with the green bar of g_levels). Each control renders its picture once and
// keeps it; a repaint copies it and draws the overlay from the current
// program and levels, so the repaint the level stream asks for at every
// packet stays a copy and one rectangle.
#include <QImage>
#include <QPixmap>
#include <QWidget>

class QPainter;

// A kept picture with an overlay drawn over it at every paint.
class CPictureOverlay : public QWidget {
public:
    CPictureOverlay(int pictureId, int width, int height, QWidget* parent = nullptr);
    // The picture as the next paint shows it.
    QImage RenderPicture();

protected:
    void paintEvent(QPaintEvent* event) override;
    virtual void DrawOverlay(QPainter& painter) = 0;

private:
    void Draw(QPainter& painter);
    int m_pictureId;
    QPixmap m_picture;
    bool m_loaded = false;
};

class CCompCurveGraph : public CPictureOverlay {
public:
    explicit CCompCurveGraph(QWidget* parent = nullptr);

protected:
    void DrawOverlay(QPainter& painter) override { DrawCompCurves(painter); }

private:
    void DrawCompCurves(QPainter& painter);
    void DrawCompCurve(QPainter& painter, int input);
};

class CGainReductionBar : public CPictureOverlay {
public:
    explicit CGainReductionBar(int input, QWidget* parent = nullptr);

protected:
    void DrawOverlay(QPainter& painter) override { DrawGainReductionMeter(painter); }

private:
    void DrawGainReductionMeter(QPainter& painter);
    int m_input;
};
