// Must not build: the core library is given Qt Core and Qt Network only, so a widget included in
// it is refused by the compiler (client.core_refuses_widgets expects that refusal).
#include "api.h"
#include "widgets/spinner.h"
