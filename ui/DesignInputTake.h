#pragma once

// What a window that exports or prints the design takes before it does:
// its own typed text first, then the rest of the design (the main window's
// fields and every other window's), so that the output holds the design as
// it stands, a field still being typed in included.

#include <functional>

namespace ferrano {

class DesignInputTake {
public:
    // How the rest of the design is taken; false when a field there was
    // refused. Unset, the window's own fields are all there is.
    void SetTakeRest(std::function<bool()> takeRest) { m_takeRest = std::move(takeRest); }

    // Takes the window's own fields by takeOwnFields, then the rest.
    // Answers whether everything was taken: a refused field has shown its
    // message and stops the take, so that the export or print stops too.
    bool Take(const std::function<bool()>& takeOwnFields) const;

private:
    std::function<bool()> m_takeRest;
};

} // namespace ferrano
