// An extension library joins the module chain at load and leaves it at unload: its dialog
// templates are found from the application, and its classes can be created by name.
#include "Afx.h"
#include "FrameworkDiagnostics.h"
#include "FrameworkTestIds.h"
#include <gtest/gtest.h>

TEST(ModuleChain, ExtensionLibraryResourcesAndClassesComeAndGoWithIt)
{
    int links = AfxGetExtensionLinkCount();
    EXPECT_EQ(nullptr, CRuntimeClass::FromName("CExtProbeObject"));
    {
        CDialog before(IDD_EXT_ONLY);
        EXPECT_FALSE(before.Create(IDD_EXT_ONLY));
    }

    HMODULE hExt = LoadLibraryW(L"ExtensionProbe.dll");
    ASSERT_NE(nullptr, hExt);
    EXPECT_EQ(links + 1, AfxGetExtensionLinkCount());
    EXPECT_EQ(hExt, AfxFindResourceHandle(MAKEINTRESOURCEW(IDD_EXT_ONLY), RT_DIALOG));
    {
        CDialog dlg(IDD_EXT_ONLY);
        ASSERT_TRUE(dlg.Create(IDD_EXT_ONLY));
        wchar_t caption[64] = {};
        GetWindowTextW(dlg.m_hWnd, caption, 64);
        EXPECT_STREQ(L"扩展模块对话框", caption);
        dlg.DestroyWindow();
    }
    CRuntimeClass* pClass = CRuntimeClass::FromName(L"CExtProbeObject");
    ASSERT_NE(nullptr, pClass);
    CObject* pObject = pClass->CreateObject();
    ASSERT_NE(nullptr, pObject);
    EXPECT_TRUE(pObject->IsKindOf(pClass));
    EXPECT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(pObject->IsKindOf(RUNTIME_CLASS(CWnd)));
    delete pObject;

    ASSERT_TRUE(FreeLibrary(hExt));
    EXPECT_EQ(nullptr, GetModuleHandleW(L"ExtensionProbe.dll")) << "the library is unloaded";
    EXPECT_EQ(links, AfxGetExtensionLinkCount());
    EXPECT_EQ(nullptr, CRuntimeClass::FromName("CExtProbeObject"));
    EXPECT_EQ(AfxGetResourceHandle(), AfxFindResourceHandle(MAKEINTRESOURCEW(IDD_EXT_ONLY), RT_DIALOG));
}

// The settings module as a host loads it (this program does not link it): its entry makes it part
// of the chain, a second load only counts up, and once its last reference is freed the library is
// unloaded and its classes and templates are gone with it.
TEST(ModuleEntry, TheSettingsModuleJoinsTheChainAtLoadAndLeavesItWhenUnloaded)
{
    const UINT kEcgPageTemplate = 122;  // a template of the module, none of this program's
    ASSERT_EQ(nullptr, GetModuleHandleW(L"Dovaroz.dll"));
    // The module joins, and with it the kit it links (an extension library too) unless loaded already.
    const int links = AfxGetExtensionLinkCount();
    const int joined = GetModuleHandleW(L"DodOve.dll") ? 1 : 2;
    EXPECT_EQ(nullptr, CRuntimeClass::FromName(L"CDlgSystemSetting"));

    HMODULE hModule = LoadLibraryW(L"Dovaroz.dll");
    ASSERT_NE(nullptr, hModule) << "error " << GetLastError();
    EXPECT_EQ(links + joined, AfxGetExtensionLinkCount());
    EXPECT_NE(nullptr, CRuntimeClass::FromName(L"CDlgSystemSetting"));
    EXPECT_NE(nullptr, CRuntimeClass::FromName(L"CDlgECGSetting"));
    EXPECT_EQ(hModule, AfxFindResourceHandle(MAKEINTRESOURCEW(kEcgPageTemplate), RT_DIALOG));
    EXPECT_EQ(hModule, LoadLibraryW(L"Dovaroz.dll"));
    EXPECT_EQ(links + joined, AfxGetExtensionLinkCount()) << "a second load only counts up";

    int frees = 0;
    while (GetModuleHandleW(L"Dovaroz.dll") && frees < 10) {
        ASSERT_TRUE(FreeLibrary(hModule));
        ++frees;
        if (frees == 1) {
            EXPECT_EQ(links + joined, AfxGetExtensionLinkCount()) << "still in the chain until its last unload";
        }
    }
    EXPECT_EQ(2, frees) << "one unload for each load";
    EXPECT_EQ(nullptr, GetModuleHandleW(L"Dovaroz.dll")) << "the library is unloaded";
    EXPECT_EQ(links, AfxGetExtensionLinkCount()) << "its chain entries are gone";
    EXPECT_EQ(nullptr, CRuntimeClass::FromName(L"CDlgSystemSetting"));
    EXPECT_EQ(nullptr, CRuntimeClass::FromName(L"CDlgECGSetting"));
    EXPECT_EQ(AfxGetResourceHandle(), AfxFindResourceHandle(MAKEINTRESOURCEW(kEcgPageTemplate), RT_DIALOG));
}

TEST(ModuleChain, FrameworkClassesAreCreatableByName)
{
    CRuntimeClass* pClass = CRuntimeClass::FromName("CWnd");
    ASSERT_NE(nullptr, pClass);
    CObject* p = pClass->CreateObject();
    ASSERT_NE(nullptr, p);
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    delete p;
    EXPECT_EQ(nullptr, RUNTIME_CLASS(CDialog)->CreateObject());  // dynamic but not creatable
    EXPECT_TRUE(RUNTIME_CLASS(CColorDialog)->IsDerivedFrom(RUNTIME_CLASS(CDialog)));
}
