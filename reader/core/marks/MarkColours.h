#pragma once

#include "Contrast.h"

// The colours of the marks on a pane: the sentence mark (the pair of sentences, the sentence heard
// in a recording) and the word mark drawn over it (the word being spoken). The sentence mark stands
// out 3:1 from the pane, the word mark 3:1 from the sentence mark, and from the pane too wherever
// any colour can, and the text on each keeps 4.5:1.
struct MarkColours {
    Rgb sentence;
    Rgb sentenceText;
    Rgb word;
    Rgb wordText;
};

// The marks for a pane of this background and text colour. The pane's own text colour is kept on a
// mark where it reads well enough there; black or white takes its place where it does not.
MarkColours MarkColoursFor(Rgb background, Rgb text);
