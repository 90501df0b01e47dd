#pragma once

#include "core/practice/AudioClip.h"

#include <QWidget>

#include <vector>

// The model above, the take below, on one time scale, each with its pitch contour where voiced.
// Display only.
class WaveformView : public QWidget {
    Q_OBJECT
public:
    explicit WaveformView(QWidget* parent = nullptr);

    // Pitch per 10 ms frame, 0 where not voiced.
    void setModel(const practice::AudioClip& clip, const std::vector<float>& pitchHz);
    void setTake(const practice::AudioClip& clip, const std::vector<float>& pitchHz);
    double spanMs() const;

    QSize sizeHint() const override { return {600, 180}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Track {
        std::vector<std::pair<float, float>> peaks; // min and max per 10 ms
        std::vector<float> pitchHz;
        double ms = 0;
    };
    static Track makeTrack(const practice::AudioClip& clip, const std::vector<float>& pitchHz);
    void drawTrack(class QPainter& painter, const Track& track, const QRect& area, const QColor& colour,
                   const QString& caption) const;

    Track model_;
    Track take_;
};
