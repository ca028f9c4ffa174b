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

class CCompCurveGraph : public QWidget {
public:
    explicit CCompCurveGraph(QWidget* parent = nullptr);
    // The picture as the next paint shows it.
    QImage RenderPicture();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawCompCurves(QPainter& painter);
    void DrawCompCurve(QPainter& painter, int input);
    void Draw(QPainter& painter);
    QPixmap m_picture;
    bool m_loaded = false;
};

class CGainReductionBar : public QWidget {
public:
    explicit CGainReductionBar(int input, QWidget* parent = nullptr);
    QImage RenderPicture();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawGainReductionMeter(QPainter& painter);
    void Draw(QPainter& painter);
    int m_input;
    QPixmap m_picture;
    bool m_loaded = false;
};
