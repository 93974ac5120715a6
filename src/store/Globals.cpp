/*
 * Returns the single shared Globals, created on the first call.
 */
#include "store/Globals.h"

namespace tarvex {

Globals& globals() {
  static Globals g;
  return g;
}

}  // namespace tarvex
