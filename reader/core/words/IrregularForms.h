#pragma once

#include <QStringList>
#include <QStringView>

// The dictionary forms of an irregular inflected form (went -> go, mice -> mouse, better -> good, well,
// underwent -> undergo, criteria -> criterion), from WordNet's exception lists and our own rows for
// pronouns and modals, or an empty list. The form is given in lower case.
QStringList IrregularBaseForms(QStringView form);
