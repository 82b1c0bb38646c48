// Currency_Diamond: a piece kind of its own for content, with the behaviour of every piece.
#pragma once

#include "economy/Currency.h"

class Currency_Diamond : public Currency
{
};
