#pragma once

// A list whose rows all have one height, which the proportional layout sets.
class ItemHeightControl
{
public:
    virtual ~ItemHeightControl() = default;
    virtual int itemHeight() const = 0;
    virtual void setItemHeight(int height) = 0;
};
