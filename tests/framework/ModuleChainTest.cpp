// An extension library joins the module chain at load and leaves it at unload: its dialog
// templates are found from the application, and its classes can be created by name.
#include "Afx.h"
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
    EXPECT_EQ(links, AfxGetExtensionLinkCount());
    EXPECT_EQ(nullptr, CRuntimeClass::FromName("CExtProbeObject"));
    EXPECT_EQ(AfxGetResourceHandle(), AfxFindResourceHandle(MAKEINTRESOURCEW(IDD_EXT_ONLY), RT_DIALOG));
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
