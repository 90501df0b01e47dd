/*
 * Reduces each clip to one min/max pair per pitch hop. The model is painted in the top half and
 * the take in the bottom half, both scaled to the longer of the two durations so that equal times
 * line up. setModel and setTake each rebuild their track and request a repaint. Pitch is drawn as
 * a log-scaled line that breaks wherever a frame's value is 0 or less.
 */
#include "WaveformView.h"

#include "core/practice/Frames.h"
#include "core/practice/YinPitch.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

WaveformView::WaveformView(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(140);
    setAccessibleName(QStringLiteral("原句和录音的波形与音高"));
}

WaveformView::Track WaveformView::makeTrack(const practice::AudioClip& clip,
                                            const std::vector<float>& pitchHz) {
    Track track;
    track.ms = clip.durationMs();
    track.pitchHz = pitchHz;
    // Samples per peak: a 16000 Hz clip with a 10 ms hop gives 160. The floor of 1 keeps the loop
    // advancing even at very low rates.
    const size_t step = std::max<size_t>(1, size_t(clip.sampleRate) * practice::kHopMs / 1000);
    for (size_t at = 0; at < clip.samples.size(); at += step) {
        // The last chunk may be shorter; min clamps it to the clip's end.
        const auto end = clip.samples.begin() + std::ptrdiff_t(std::min(clip.samples.size(), at + step));
        const auto [low, high] = std::minmax_element(clip.samples.begin() + std::ptrdiff_t(at), end);
        track.peaks.emplace_back(*low, *high);
    }
    return track;
}

void WaveformView::setModel(const practice::AudioClip& clip, const std::vector<float>& pitchHz) {
    model_ = makeTrack(clip, pitchHz);
    update();
}

void WaveformView::setTake(const practice::AudioClip& clip, const std::vector<float>& pitchHz) {
    take_ = makeTrack(clip, pitchHz);
    update();
}

double WaveformView::spanMs() const {
    // The floor of 1 ms keeps drawTrack from dividing by zero when both tracks are empty.
    return std::max({model_.ms, take_.ms, 1.0});
}

void WaveformView::drawTrack(QPainter& painter, const Track& track, const QRect& area, const QColor& colour,
                             const QString& caption) const {
    painter.fillRect(area, QColor(250, 250, 250));
    painter.setPen(Qt::darkGray);
    painter.drawText(area.adjusted(4, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, caption);
    // Pixels per frame: a 600 px width, a 10 ms hop and a 3000 ms span give 2 px. The shorter
    // track therefore stops before the right edge.
    const double perFrame = area.width() * double(practice::kHopMs) / spanMs();
    const int middle = area.center().y();
    painter.setPen(colour);
    for (size_t i = 0; i < track.peaks.size(); ++i) {
        const int x = area.left() + int(i * perFrame);
        // Samples in -1..1 map to a vertical line between the peak's max (above middle) and min
        // (below middle).
        painter.drawLine(x, middle - int(track.peaks[i].second * area.height() / 2), x,
                         middle - int(track.peaks[i].first * area.height() / 2));
    }
    // Pitch on a log scale across the whole range the estimator covers; gaps where unvoiced.
    const double low = std::log(practice::kMinPitchHz), high = std::log(practice::kMaxPitchHz);
    QPainterPath path;
    bool drawing = false;
    for (size_t i = 0; i < track.pitchHz.size(); ++i) {
        // An unvoiced frame ends the current segment, so the next voiced frame starts a new
        // subpath with moveTo.
        if (track.pitchHz[i] <= 0) {
            drawing = false;
            continue;
        }
        // A pitch of kMinPitchHz lands on the bottom edge and kMaxPitchHz on the top edge.
        const QPointF point(area.left() + i * perFrame, area.bottom() - (std::log(track.pitchHz[i]) - low) /
                                                                            (high - low) * area.height());
        if (drawing)
            path.lineTo(point);
        else
            path.moveTo(point);
        drawing = true;
    }
    painter.setPen(QPen(QColor(220, 90, 20), 2));
    painter.drawPath(path);
}

void WaveformView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A 2 px gap is left on each side of the middle between the two tracks.
    const int half = height() / 2;
    drawTrack(painter, model_, QRect(0, 0, width(), half - 2), QColor(60, 90, 170), QStringLiteral("原句"));
    drawTrack(painter, take_, QRect(0, half + 2, width(), height() - half - 2), QColor(40, 140, 80),
              QStringLiteral("录音"));
}
