/*
 * Disposing of a SwitchNode is unsupported and throws NotImplementedException.
 */
#include "host/core/query_data_list.h"

namespace Tavrin::Execute {

void SwitchNode::Dispose() { throw NotImplementedException(); }

}  // namespace Tavrin::Execute
