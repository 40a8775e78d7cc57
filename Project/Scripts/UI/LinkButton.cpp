/*
 * Hands the stored address to OpenLink, which does the checking.
 */
#include "Scripts/UI/LinkButton.h"

#include "Scripts/UI/LinkOpener.h"

namespace Vordane::Menu {

void LinkButton::Open() { OpenLink(_link); }

} // namespace Vordane::Menu
