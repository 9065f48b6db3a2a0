#pragma once

// What numeric fields admit while the user types. The filter looks at one
// typed character at a time; where a sign or separator stands is checked
// only when the field is left, and pasted text is not filtered at all.

#include <QObject>

namespace ferrano {

enum class KeySet {
    Decimal, // DecimalKeys: backspace, 0 to 9, comma, minus, full stop
    Integer, // IntegerKeys: backspace, 0 to 9
};

bool AdmitsCharacter(KeySet keys, QChar character);

// Discards typed characters outside the set; Enter does nothing either.
// Editing and navigation keys and shortcuts such as paste pass unchanged.
class KeyFilter : public QObject {
public:
    KeyFilter(KeySet keys, QObject* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeySet m_keys;
};

} // namespace ferrano
