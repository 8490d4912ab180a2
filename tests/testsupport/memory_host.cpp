/*
 * Keeps hidden and disabled controls as name sets; a control never named counts as visible and
 * enabled.
 */
#include "memory_host.h"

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
