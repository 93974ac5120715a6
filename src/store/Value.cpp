#include "store/Value.h"
