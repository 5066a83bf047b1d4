/*
 * Disposing of a decision-tree node throws at once, leaving its name and links untouched.
 */
#include "host/core/switcher.h"

#include "host/core/failures.h"

namespace Tavrin::Execute {

void SwitchNode::Dispose() { throw NotImplementedException(); }

}  // namespace Tavrin::Execute
