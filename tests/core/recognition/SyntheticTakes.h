#pragma once

#include "core/audio/AudioFileReader.h"
#include "core/practice/AudioClip.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// Takes said by synthetic voices, some with one word respelled as a Chinese learner may say it.
namespace testsignal {

// "flite:slt", "flite:kal", "flite:rms", "flite:awb", "espeak:en-us", "espeak:en"...
inline const QStringList& TakeVoices() {
    static const QStringList voices{QStringLiteral("flite:slt"),    QStringLiteral("flite:kal"),
                                    QStringLiteral("flite:rms"),    QStringLiteral("flite:awb"),
                                    QStringLiteral("espeak:en-us"), QStringLiteral("espeak:en")};
    return voices;
}

// The text as the voice says it, at 16 kHz; nothing when the synthesiser fails.
inline std::optional<practice::AudioClip> SayWith(const QString& voice, const QString& text) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("take.wav"));
    const QString engine = voice.section(u':', 0, 0), name = voice.section(u':', 1);
    QProcess process;
    if (engine == QLatin1String("flite"))
        process.start(QStringLiteral("flite"), {QStringLiteral("-voice"), name, QStringLiteral("-t"), text,
                                                QStringLiteral("-o"), file});
    else
        process.start(QStringLiteral("espeak-ng"),
                      {QStringLiteral("-v"), name, QStringLiteral("-w"), file, text});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return std::nullopt;
    try {
        return practice::Resampled(audio::ReadAudioFile(file), practice::kAnalysisRate);
    } catch (...) {
        return std::nullopt;
    }
}

// A sentence, the same with one word respelled, and which word token that is. The respelling
// reads, in the recogniser's dictionary or its letter-to-sound rules, as the word with one typical
// mistake and nothing else ("hann" HH AE N for "hand"; "han" would be HH AA N), except "vind":
// the dictionary's first "wind" is the verb, W AY N D.
struct MistakenSentence {
    QString text;
    QString said;
    int word = 0;
};

inline const QList<MistakenSentence>& MistakenSentences() {
    static const QList<MistakenSentence> sentences = [] {
        QList<MistakenSentence> s;
        const auto add = [&s](const char* text, const char* said, int word) {
            s.append({QString::fromLatin1(text), QString::fromLatin1(said), word});
        };
        add("I think the weather will be fine.", "I sink the weather will be fine.", 1);
        add("She has a very nice voice.", "She has a wery nice voice.", 3);
        add("We walked along the river.", "We walked along the liver.", 4);
        add("Please sit down on the chair.", "Please seat down on the chair.", 1);
        add("He bought a new bed yesterday.", "He bought a new bad yesterday.", 4);
        add("They live in a small village.", "Zey live in a small village.", 0);
        add("My hand is cold today.", "My hann is cold today.", 1);
        add("Thank you for the lovely present.", "Fank you for the lovely present.", 0);
        add("The light was very bright.", "The right was very bright.", 1);
        add("I would like a glass of water.", "I would like a grass of water.", 4);
        add("Three boys were playing football.", "Tree boys were playing football.", 0);
        add("This is my brother.", "Dis is my brother.", 0);
        add("We went to the west coast.", "Ve went to the west coast.", 0);
        add("He is a very good student.", "He is a berry good student.", 3);
        add("Please fill the cup with milk.", "Please feel the cup with milk.", 1);
        add("He asked me a question.", "He ask me a question.", 1);
        add("The man sat on the bench.", "The men sat on the bench.", 1);
        add("Look at the full moon.", "Look at the fool moon.", 3);
        add("She waited for three months.", "She waited for three munce.", 4);
        add("The road is very long.", "The load is very long.", 1);
        add("I feel the heat of the sun.", "I fill the heat of the sun.", 1);
        add("Mother is in the kitchen.", "Muzzer is in the kitchen.", 0);
        add("Don't forget your wallet.", "Don't forget your vawlut.", 3);
        add("The rain will stop soon.", "The lain will stop soon.", 1);
        // Added later; the odd ones were never looked at while tuning.
        add("I thought about it all night.", "I sought about it all night.", 1);
        add("Her voice was soft and low.", "Her woice was soft and low.", 1);
        add("We need three more chairs.", "We need free more chairs.", 2);
        add("Their house is near the park.", "Zair house is near the park.", 0);
        add("He gave me a warm smile.", "He gabe me a warm smile.", 1);
        add("The wind was strong last night.", "The vind was strong last night.", 1);
        add("Put the red box on the shelf.", "Put the led box on the shelf.", 2);
        add("I will leave it here.", "I will liv it here.", 2);
        add("She has a pet rabbit.", "She has a pat rabbit.", 3);
        add("Pull the door open.", "Pool the door open.", 0);
        add("The pool is closed today.", "The pull is closed today.", 1);
        add("He left his coat in the car.", "He lef his coat in the car.", 1);
        add("My mouth is dry.", "My mouse is dry.", 1);
        add("I have a sore throat.", "I have a sore troat.", 4);
        add("Do you want another one?", "Do you want unuzzer one?", 3);
        add("We visited the old castle.", "We bizited the old castle.", 1);
        add("The light is green.", "The light is gleen.", 3);
        add("Please close the window.", "Please close the vindow.", 3);
        add("It is a big ship.", "It is a big sheep.", 4);
        add("The lamp is on the desk.", "The ramp is on the desk.", 1);
        add("Send me a letter.", "Sand me a letter.", 0);
        add("The children played in the sand.", "The children played in the send.", 5);
        add("She wore a black dress.", "She wore a brack dress.", 3);
        add("He walked home slowly.", "He walk home slowly.", 1);
        return s;
    }();
    return sentences;
}

} // namespace testsignal
