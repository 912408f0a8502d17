/*
 * Checks the run-time class records behind CObject: what a record holds, how kinship, creation and
 * checked casts draw on it, and how classes are found by name. The class family at the top gets
 * its records from the macros, while makeRecord builds local ones that a test enters under their
 * names with a RuntimeClassRegistrar. Lookups see both sorts, so the tests with local records use
 * names of their own, and a registrar has to end before the record it points to.
 */
#include "platform/core/cobject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// A small hierarchy: CShape (type only) <- CPolygon (creatable) <- CSquare (creatable).
class CShape : public CObject {
  // Gives the class a record but no creating function, so it can be found by name and yet not be
  // created.
  DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CPolygon : public CShape {
  DECLARE_DYNCREATE(CPolygon)
 public:
  int corners = 0;
};
IMPLEMENT_DYNCREATE(CPolygon, CShape)

class CSquare : public CPolygon {
  DECLARE_DYNCREATE(CSquare)
 protected:
  // Protected, so a test has to go through the class record to get a CSquare. The 4 proves that
  // this body ran, because CPolygon alone leaves corners at 0.
  CSquare() { corners = 4; }
};
IMPLEMENT_DYNCREATE(CSquare, CPolygon)

// CObject is the second base here, so a downcast must move the pointer.
struct Label {
  int label = 77;
};
class CLabelled : public Label, public CObject {
  DECLARE_DYNCREATE(CLabelled)
};
IMPLEMENT_DYNCREATE(CLabelled, CObject)

namespace {

CObject* createNothing() { return nullptr; }

// The record keeps the name pointer as given, so the text must outlive the record. Nothing can
// find the record by name until a registrar enters it.
CRuntimeClass makeRecord(const char* name) {
  return CRuntimeClass{name, static_cast<int>(sizeof(CObject)), 0xFFFF, &createNothing, RUNTIME_CLASS(CObject)};
}

}  // namespace

TEST(CObjectTest, ClassRecordsDescribeTheirClass) {
  const CRuntimeClass* square = RUNTIME_CLASS(CSquare);
  EXPECT_STREQ(square->m_lpszClassName, "CSquare");
  EXPECT_EQ(square->m_nObjectSize, static_cast<int>(sizeof(CSquare)));
  EXPECT_EQ(square->m_wSchema, 0xFFFFu);
  EXPECT_EQ(square->m_pBaseClass, RUNTIME_CLASS(CPolygon));
  EXPECT_EQ(RUNTIME_CLASS(CPolygon)->m_pBaseClass, RUNTIME_CLASS(CShape));
  // The null base of the root is where a walk up the bases ends.
  EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
  EXPECT_EQ(CSquare::GetThisClass(), square);
  EXPECT_EQ(RUNTIME_CLASS(CShape)->m_pfnCreateObject, nullptr);
}

TEST(CObjectTest, KindOfFollowsTheBasesThroughEveryLevel) {
  // CreateObject hands over ownership, hence the unique_ptr.
  std::unique_ptr<CObject> square(RUNTIME_CLASS(CSquare)->CreateObject());
  ASSERT_NE(square, nullptr);
  EXPECT_EQ(square->GetRuntimeClass(), RUNTIME_CLASS(CSquare));
  EXPECT_TRUE(square->IsKindOf(RUNTIME_CLASS(CSquare)));
  EXPECT_TRUE(square->IsKindOf(RUNTIME_CLASS(CPolygon)));
  EXPECT_TRUE(square->IsKindOf(RUNTIME_CLASS(CShape)));
  EXPECT_TRUE(square->IsKindOf(RUNTIME_CLASS(CObject)));
  // CLabelled shares only CObject with CSquare, so a common root must not count as kinship.
  EXPECT_FALSE(square->IsKindOf(RUNTIME_CLASS(CLabelled)));

  std::unique_ptr<CObject> polygon(RUNTIME_CLASS(CPolygon)->CreateObject());
  ASSERT_NE(polygon, nullptr);
  EXPECT_FALSE(polygon->IsKindOf(RUNTIME_CLASS(CSquare)));
  EXPECT_TRUE(RUNTIME_CLASS(CSquare)->IsDerivedFrom(RUNTIME_CLASS(CShape)));
  EXPECT_FALSE(RUNTIME_CLASS(CShape)->IsDerivedFrom(RUNTIME_CLASS(CSquare)));
}

TEST(CObjectTest, DynamicCreationRunsTheConstructor) {
  std::unique_ptr<CObject> byRecord(RUNTIME_CLASS(CSquare)->CreateObject());
  EXPECT_EQ(STATIC_DOWNCAST(CSquare, byRecord.get())->corners, 4);

  std::unique_ptr<CObject> byName(CRuntimeClass::CreateObject("CSquare"));
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byName->GetRuntimeClass(), RUNTIME_CLASS(CSquare));
  EXPECT_EQ(DYNAMIC_DOWNCAST(CPolygon, byName.get())->corners, 4);

  EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr);  // not creatable
  // The name is found here but its record has no creator; on the next line the name itself is
  // unknown. Both answer null.
  EXPECT_EQ(CRuntimeClass::CreateObject("CShape"), nullptr);
  EXPECT_EQ(CRuntimeClass::CreateObject("CNoSuchClass"), nullptr);
}

TEST(CObjectTest, FromNameAnswersRegisteredClassesByExactName) {
  EXPECT_EQ(CRuntimeClass::FromName("CSquare"), RUNTIME_CLASS(CSquare));
  EXPECT_EQ(CRuntimeClass::FromName("CShape"), RUNTIME_CLASS(CShape));
  EXPECT_EQ(CRuntimeClass::FromName("CObject"), RUNTIME_CLASS(CObject));
  EXPECT_EQ(CRuntimeClass::FromName("csquare"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName("CSquar"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName(""), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
}

TEST(CObjectTest, DowncastsCheckTheClassAndAdjustThePointer) {
  std::unique_ptr<CObject> labelled(CRuntimeClass::CreateObject("CLabelled"));
  ASSERT_NE(labelled, nullptr);
  CLabelled* cast = DYNAMIC_DOWNCAST(CLabelled, labelled.get());
  ASSERT_NE(cast, nullptr);
  // Comparing as CObject pointers holds wherever the base lies within CLabelled.
  EXPECT_EQ(static_cast<CObject*>(cast), labelled.get());
  EXPECT_EQ(cast->label, 77);
  EXPECT_EQ(DYNAMIC_DOWNCAST(CShape, labelled.get()), nullptr);
  EXPECT_EQ(DYNAMIC_DOWNCAST(CShape, static_cast<CObject*>(nullptr)), nullptr);
  EXPECT_EQ(STATIC_DOWNCAST(CLabelled, labelled.get()), cast);
}

TEST(CObjectTest, ARegistrarThatGoesTakesItsClassAway) {
  // Declared outside the inner block so that it outlives its registrar; the lookup must answer
  // this very address, not a copy.
  CRuntimeClass transient = makeRecord("CTransientCell");
  EXPECT_EQ(CRuntimeClass::FromName("CTransientCell"), nullptr);
  {
    const platform::RuntimeClassRegistrar loaded(&transient);
    EXPECT_EQ(CRuntimeClass::FromName("CTransientCell"), &transient);
  }
  EXPECT_EQ(CRuntimeClass::FromName("CTransientCell"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName("CSquare"), RUNTIME_CLASS(CSquare));
}

TEST(CObjectTest, TheFirstRegisteredOfTwoNamesakesWinsUntilItGoes) {
  CRuntimeClass first = makeRecord("CTwinCell");
  CRuntimeClass second = makeRecord("CTwinCell");
  // Held by pointer so that it can go before secondModule, against the usual reverse order of
  // destruction.
  auto firstModule = std::make_unique<platform::RuntimeClassRegistrar>(&first);
  const platform::RuntimeClassRegistrar secondModule(&second);
  EXPECT_EQ(CRuntimeClass::FromName("CTwinCell"), &first);
  firstModule.reset();
  EXPECT_EQ(CRuntimeClass::FromName("CTwinCell"), &second);
}

TEST(CObjectTest, RegistrationAndLookupMayRunOnManyThreads) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 500;
  std::atomic<int> misses{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &misses] {
      const std::string name = "CThreadCell" + std::to_string(t);
      CRuntimeClass record = makeRecord(name.c_str());
      for (int round = 0; round < kRounds; ++round) {
        // Enters and withdraws the record once a round, 2000 times over the four threads, so
        // lookups keep meeting a changing set of names. CSquare must stay findable throughout.
        const platform::RuntimeClassRegistrar loaded(&record);
        if (CRuntimeClass::FromName(name.c_str()) != &record) ++misses;
        if (CRuntimeClass::FromName("CSquare") != RUNTIME_CLASS(CSquare)) ++misses;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(misses.load(), 0);
  EXPECT_EQ(CRuntimeClass::FromName("CThreadCell0"), nullptr);
}
