#pragma once

// The root of the platform's class tree: anything a drawing routine may be
// handed as "some object" (a form, a canvas, a paint box) and test by kind.
class TObject {
public:
    virtual ~TObject() = default;
};
