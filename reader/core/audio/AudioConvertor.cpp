/*
 * Wraps a ConversionChain in a QObject: open() builds the chain from the two stored formats, and
 * push() and flush() run data through it, emitting audioConverted only for non-empty output and
 * doing nothing while no chain is open.
 */
#include "AudioConvertor.h"

namespace audio {

AudioConvertor::~AudioConvertor() = default;

void AudioConvertor::open() {
    // Resetting first means that if the new chain's constructor throws, the convertor is left
    // closed rather than keeping the old chain.
    chain_.reset();
    chain_ = std::make_unique<ConversionChain>(formatIn_, formatOut_);
}

QStringList AudioConvertor::formatList() const {
    QStringList list;
    if (chain_)
        for (const WaveFormat& format : chain_->formats())
            list << format.description();
    return list;
}

void AudioConvertor::push(const QByteArray& block) {
    if (!chain_)
        return;
    const QByteArray converted = chain_->push(block);
    if (!converted.isEmpty())
        emit audioConverted(converted);
}

void AudioConvertor::flush() {
    if (!chain_)
        return;
    const QByteArray converted = chain_->flush();
    if (!converted.isEmpty())
        emit audioConverted(converted);
}

} // namespace audio
