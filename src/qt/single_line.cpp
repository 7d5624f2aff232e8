#include "qt/single_line.h"

#include "form/text_entry.h"

namespace quorvane::qt {

QValidator::State SingleLineValidator::validate(QString& input, int& pos) const {
  for (qsizetype i = input.size(); i-- > 0;) {
    // Every character the rule drops lies in the Basic Multilingual Plane, so one UTF-16
    // unit at a time is enough; a surrogate is never one of them.
    if (!form::dropsFromSingleLine(input.at(i).unicode())) continue;
    input.remove(i, 1);
    if (i < pos) --pos;
  }
  return Acceptable;
}

}  // namespace quorvane::qt
