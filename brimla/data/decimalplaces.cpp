/*
 * Holds the single definition behind the extern, shared by its users.
 */
#include "brimla/data/decimalplaces.h"

DecimalPlaces decimalPlaces;
