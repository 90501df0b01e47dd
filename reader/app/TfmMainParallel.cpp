// Wiring of the sentence pairs of the side-by-side view and the covers of the self-test.
#include "TfmMain.h"

#include "follow/WordFollower.h"
#include "parallel/ParallelMarks.h"

#include <QAction>
#include <QMenu>

void TfmMain::wireParallel() {
    parallel = new ParallelMarks(*MemMain, *Memo2, this);
    if (!menuFollow->actions().isEmpty())
        menuFollow->addSeparator();
    const auto addSwitch = [this](const QString& caption, const char* name,
                                  void (ParallelMarks::*set)(bool)) {
        QAction* action = menuFollow->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        connect(action, &QAction::toggled, parallel, set);
    };
    addSwitch(QStringLiteral("句子对照"), "FollowPairs", &ParallelMarks::setPairing);
    addSwitch(QStringLiteral("遮盖译文"), "FollowCoverRight", &ParallelMarks::setCoverRight);
    addSwitch(QStringLiteral("遮盖原文"), "FollowCoverLeft", &ParallelMarks::setCoverLeft);

    // The sentence the voice reads is the one marked and uncovered, while it reads.
    if (auto* follower = findChild<WordFollower*>(QStringLiteral("wordFollower"))) {
        connect(follower, &WordFollower::wordMarked, parallel, &ParallelMarks::markSpoken);
        connect(follower, &WordFollower::markCleared, parallel, &ParallelMarks::clearSpoken);
    }
}
