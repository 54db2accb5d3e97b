#include "Platform/Display/ViewController.h"

#include <map>
#include <string>

namespace display
{
    namespace
    {
        std::map<std::string, ViewController::SupportedOrientationsImpl>& InstalledOrientations()
        {
            static std::map<std::string, ViewController::SupportedOrientationsImpl> s_Installed;
            return s_Installed;
        }
    }

    int ViewController::SupportedInterfaceOrientations() const
    {
        const auto& installed = InstalledOrientations();
        const auto it = installed.find(ClassName());
        return it != installed.end() ? it->second(*this) : kMaskAll;
    }

    void ViewController::InstallSupportedInterfaceOrientations(const char* className, SupportedOrientationsImpl impl)
    {
        if (className == nullptr)
            return;
        if (impl)
            InstalledOrientations()[className] = std::move(impl);
        else
            InstalledOrientations().erase(className);
    }

    ViewController::~ViewController()
    {
        if (m_Window != nullptr)
            m_Window->m_RootController = nullptr;
        if (m_Presenting != nullptr)
            m_Presenting->m_Presented = nullptr;
        if (m_Presented != nullptr)
            m_Presented->m_Presenting = nullptr;
    }

    void ViewController::LayoutView()
    {
        if (m_View != nullptr)
        {
            m_View->SetNeedsLayout();
            m_View->LayoutIfNeeded();
        }
        ViewDidLayoutSubviews();
    }

    void ViewController::PresentViewController(ViewController* controller)
    {
        if (controller == nullptr || controller == this || controller->m_Presenting != nullptr)
            return;
        ViewController* top = this;
        while (top->m_Presented != nullptr)
            top = top->m_Presented;
        top->m_Presented = controller;
        controller->m_Presenting = top;
        controller->ViewWillAppear(true);
        controller->ViewDidAppear(true);
    }

    void ViewController::DismissViewController()
    {
        ViewController* presented = m_Presented;
        if (presented == nullptr)
            return;
        presented->DismissViewController();
        presented->ViewWillDisappear(true);
        m_Presented = nullptr;
        presented->m_Presenting = nullptr;
        presented->ViewDidDisappear(true);
    }
}
