/*
 * Takes the window's own fields first; the rest is taken only if that succeeds and a taker is set.
 */
#include "ui/DesignInputTake.h"

namespace ferrano {

bool DesignInputTake::Take(const std::function<bool()>& takeOwnFields) const
{
    return takeOwnFields() && (!m_takeRest || m_takeRest());
}

} // namespace ferrano
