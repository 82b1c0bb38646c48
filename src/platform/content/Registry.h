// Registry of the component and data-asset types that content may name.
//
//   REGISTER_COMPONENT(Player);      // in Player.cpp: content may now say {"type": "Player"}
//   REGISTER_ASSET(CurrencyData);    // in CurrencyData.cpp: an asset file may say "type": "CurrencyData"
#pragma once

#include "platform/core/Component.h"

#include <memory>
#include <string>
#include <typeindex>

namespace Engine
{

class DataAsset;

using ComponentFactory = std::unique_ptr<Component> (*)();
using AssetFactory = std::unique_ptr<DataAsset> (*)();

bool RegisterComponentType(const std::string& _Name, std::type_index _Type, ComponentFactory _Factory);
bool RegisterAssetType(const std::string& _Name, std::type_index _Type, AssetFactory _Factory);

// Null when the name is unknown.
ComponentFactory FindComponentFactory(const std::string& _Name);
AssetFactory FindAssetFactory(const std::string& _Name);

// The registered name of a component's dynamic type ("" when unregistered).
const std::string& TypeNameOf(const Component& _Component);

} // namespace Engine

#define REGISTER_COMPONENT(T)                                                                                \
    [[maybe_unused]] static const bool s_Registered_##T = ::Engine::RegisterComponentType(                   \
        #T, typeid(T), []() -> std::unique_ptr<::Engine::Component> { return std::make_unique<T>(); })

#define REGISTER_ASSET(T)                                                                                    \
    [[maybe_unused]] static const bool s_RegisteredAsset_##T = ::Engine::RegisterAssetType(                  \
        #T, typeid(T), []() -> std::unique_ptr<::Engine::DataAsset> { return std::make_unique<T>(); })
