// Compiled only by the layering test: includes the one header PROBE_HEADER names. A library that
// links only the layers below that header's must fail to find it.
#include PROBE_HEADER
