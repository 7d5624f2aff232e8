/*
 * Edits the text in place and accepts it.
 */
#include "app/single_line.h"

namespace quorvane {

QValidator::State SingleLineValidator::validate(QString& input, int& pos) const {
  for (qsizetype i = input.size(); i-- > 0;) {
    const QChar c = input.at(i);
    if (c != u'\r' && c != u'\n') continue;
    input.remove(i, 1);
    // With "a\nb" and pos 2, removing index 1 moves pos to 1.
    if (i < pos) --pos;
  }
  return Acceptable;
}

}  // namespace quorvane
