#pragma once

#include "GUI_Controller.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

/// An application that goes between the views as its table says, makes each view the first time it is wanted, and
/// ends on any closing the table doesn't name: the plug-in's way between its views, and nothing else.
class RoutedApplicationC : public GUI::ApplicationC {
public:
    /// The view that follows when a view closes with an exit code.
    using RoutesT = std::map<std::pair<int, int>, int>;
    using MakeT = std::function<std::unique_ptr<GUI::ControllerC>(int id)>;

    RoutedApplicationC(int applicationId, GUI::ModelC* model, int first, RoutesT routes, MakeT make)
        : m_routes(std::move(routes)), m_make(std::move(make)) {
        SetApplicationId(applicationId);
        SetModel(model);
        AddController(first, m_make(first), true);
    }

    /// Every view that closed, with its exit code, in order.
    static std::vector<std::pair<int, int>>& Closings() {
        static std::vector<std::pair<int, int>> closings;
        return closings;
    }

    void OnActiveControllerClosed(int id, int exitCode) override {
        Closings().emplace_back(id, exitCode);
        const auto found = m_routes.find({id, exitCode});
        if (found == m_routes.end()) {
            CloseApplication(Done);
            return;
        }
        if (GetController(found->second) == nullptr) {
            AddController(found->second, m_make(found->second));
        }
        SetActiveController(found->second);
    }

private:
    RoutesT m_routes;
    MakeT m_make;
};
