/*
 * Adds a "views" section to the state dump by walking the current scene's components and keeping
 * live ones that are visible screens. The cast to IView finds screens of any class, since each
 * View<T> is a separate type. A screen fading out is left out, because its visible flag drops
 * before the fade starts.
 */
#include "ui/View.h"

#include "platform/app/StateDump.h"
#include "platform/content/Registry.h"

// The screens shown or being shown, by class name, in creation order.
REGISTER_STATE_SECTION(views,
                       [](nlohmann::json& _Dump)
                       {
                           nlohmann::json names = nlohmann::json::array();
                           if (Engine::Scene::HasCurrent())
                               for (Engine::Component* component :
                                    Engine::Scene::Current().GetAllComponents())
                                   if (auto* view = dynamic_cast<IView*>(component);
                                       view && component->IsAlive() && view->IsVisible())
                                       names.push_back(Engine::TypeNameOf(*component));
                           // Written even when no scene is current, so readers find an array,
                           // possibly an empty one.
                           _Dump["views"] = names;
                       });
