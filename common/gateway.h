// What a gateway includes: the host interface, argument reading and the
// filters' limit rules.
#ifndef VOLK_GATEWAY_H
#define VOLK_GATEWAY_H

#include "args.h"
#include "filterlimits.h"
#include "mexapi.h"

#endif
