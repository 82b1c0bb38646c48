// ICollectCurrency: a source the astronaut draws pieces from one by one while it stands still (the
// output of a production machine). PickCurrency must hand over a piece whenever HasCurrency has just
// answered true.
#pragma once

class Currency;

class ICollectCurrency
{
public:
    virtual ~ICollectCurrency() = default;

    // True while a piece can be taken.
    virtual bool HasCurrency() const = 0;
    // Removes one piece from the source; the caller owns it from then on, makes it passive and flies it.
    virtual Currency* PickCurrency() = 0;
};
