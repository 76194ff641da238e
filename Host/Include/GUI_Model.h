#pragma once

#include "UTL_RefCounter.h"

namespace GUI {

class ModelC : public UTL::RefCounterC {};

/// Holds a counted reference on a model.
class ModelHandlerC {
public:
    virtual ~ModelHandlerC();

    /// False, with nothing changed, when the model is refused: here only a null one.
    virtual bool SetModel(ModelC* model);
    ModelC* GetModel() const { return m_model.Get(); }

private:
    UTL::RefPtrC<ModelC> m_model;
};

} // namespace GUI
