/*
 * Returns the applied language entry, or null when LanguageIndex lies outside Languages.
 */
#include "lang/TextTables.h"

namespace ferrano {

const TLangInfo* LanguageList::Current() const
{
    if (LanguageIndex < 0 || LanguageIndex >= static_cast<int>(Languages.size())) return nullptr;
    return &Languages[static_cast<std::size_t>(LanguageIndex)];
}

} // namespace ferrano
