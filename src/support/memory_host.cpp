/*
 * Visibility and enabled state are kept as sets of hidden or disabled control names, so a control
 * never named counts as visible and enabled.
 */
#include "support/memory_host.h"

#include "engine/progress.h"

void MemoryHost::setVisible(const QString& control, bool visible)
{
    if (visible)
        m_hidden.remove(control);
    else
        m_hidden.insert(control);
}

void MemoryHost::setEnabled(const QString& control, bool enabled)
{
    if (enabled)
        m_disabled.remove(control);
    else
        m_disabled.insert(control);
}

void MemoryHost::concealNumWords(bool conceal)
{
    ConcealNumWords(*this, conceal);
}
