// Capes, and the scenes that demonstrate them.

#include "physics/swing/components.h"
#include "physics/swing/demo/demo_button.h"

namespace app {

void WireSwing() {
    swing::RegisterComponents();
    swing::RegisterDemoComponents();
}

}  // namespace app
