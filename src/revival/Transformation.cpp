/*
 * Collects the transformations on a container into a list of Refs and stops or plays that list in
 * order, resolving each Ref at the moment of use so that an entry which no longer resolves is
 * skipped.
 */
#include "revival/Transformation.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"

using namespace Engine;

void Transformation::Reflect(Reflector& _R)
{
    _R.Field("m_AlwaysImmediate", m_AlwaysImmediate);
}

std::vector<Ref<Transformation>> Transformation::Gather(GameObject* _Container)
{
    std::vector<Ref<Transformation>> out;
    if (!_Container)
        return out;
    // GetComponents fills a list of raw pointers; only the Refs made from them leave this
    // function.
    std::vector<Transformation*> found;
    _Container->GetComponents(found);
    out.assign(found.begin(), found.end());
    return out;
}

void Transformation::StopAll(const std::vector<Ref<Transformation>>& _Transfos)
{
    for (const Ref<Transformation>& transfo : _Transfos)
        if (Transformation* t = transfo.Get())
            t->Stop();
}

void Transformation::PlayAll(const std::vector<Ref<Transformation>>& _Transfos, bool _Immediate)
{
    for (const Ref<Transformation>& transfo : _Transfos)
        if (Transformation* t = transfo.Get())
            t->Play(_Immediate);
}

std::string Transformation::Where() const
{
    return "[" + TypeNameOf(*this) + "] " + GetGameObject()->GetPath() + ": ";
}
