/*
 * Checks class information at run time, by type and by name, and a registry that builds objects
 * from a class name. Shape, Point and FreePoint form a chain and Line is a second branch, so
 * ancestry can be tested against a descendant, a parent and an unrelated class. Class infos are
 * compared by address, which relies on StaticClassInfo() handing out the same object on repeated
 * calls. The registry tests each fill a local registry first, as a lookup finds nothing before
 * Register or after Clear.
 */
#include "platform/ClassRegistry.h"

#include <gtest/gtest.h>

using namespace planora;

namespace {

class Shape {
    PLANORA_ROOT_CLASS(Shape)
public:
    // Virtual so that a Point or Line can be deleted through a pointer to Shape.
    virtual ~Shape() = default;
};
class Point : public Shape {
    PLANORA_CLASS(Point, Shape)
};
class FreePoint : public Point {
    PLANORA_CLASS(FreePoint, Point)
};
class Line : public Shape {
    PLANORA_CLASS(Line, Shape)
};

TEST(ClassRegistry, IsAFollowsTheParentsIsExactlyDoesNot)
{
    const FreePoint fp;
    // Asked through a base reference, so the answers have to come from the object's own class and
    // not from the declared type.
    const Shape& s = fp;
    EXPECT_TRUE(s.IsA<FreePoint>());
    EXPECT_TRUE(s.IsA<Point>());
    EXPECT_TRUE(s.IsA<Shape>());
    EXPECT_FALSE(s.IsA<Line>());
    EXPECT_TRUE(s.IsExactly<FreePoint>());
    EXPECT_FALSE(s.IsExactly<Point>());
    EXPECT_FALSE(s.IsExactly<Shape>());

    const Point p;
    EXPECT_TRUE(p.IsExactly<Point>());
    EXPECT_FALSE(p.IsA<FreePoint>());   // a parent is no descendant
    EXPECT_EQ(s.ClassName(), QStringLiteral("FreePoint"));
    EXPECT_EQ(FreePoint::StaticClassInfo().parent, &Point::StaticClassInfo());
    EXPECT_EQ(Shape::StaticClassInfo().parent, nullptr);
}

TEST(ClassRegistry, NamedTestsConfirmTheNameBehindTheHash)
{
    const ClassInfo& fp = FreePoint::StaticClassInfo();
    EXPECT_EQ(fp.nameHash, ClassNameHash("FreePoint"));
    EXPECT_TRUE(fp.InheritsFromNamed("Point", ClassNameHash("Point")));
    EXPECT_TRUE(fp.InheritsFromNamed("Shape", ClassNameHash("Shape")));
    EXPECT_FALSE(fp.InheritsFromNamed("Line", ClassNameHash("Line")));
    EXPECT_TRUE(fp.IsNamed("FreePoint", ClassNameHash("FreePoint")));
    EXPECT_FALSE(fp.IsNamed("Point", ClassNameHash("Point")));
    // A different name under a matching hash (a collision) is no match.
    EXPECT_FALSE(fp.InheritsFromNamed("Pointe", Point::StaticClassInfo().nameHash));
    // The hash is the right one and the name is one letter too long, so comparing hashes alone
    // would answer true.
    EXPECT_FALSE(fp.IsNamed("FreePoints", fp.nameHash));
}

TEST(ClassRegistry, CreatesByNameAndRefusesUnknownNames)
{
    ClassRegistry<Shape> registry;
    registry.Register<Point>();
    registry.Register<FreePoint>();
    registry.Register<Line>();
    registry.Register<Line>();   // again: still one entry
    EXPECT_EQ(registry.Count(), 3);

    const auto made = registry.Create(QStringLiteral("freepoint"));   // names ignore case
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsExactly<FreePoint>());
    EXPECT_EQ(registry.Find(QStringLiteral("LINE")), &Line::StaticClassInfo());

    // "Point " shows that blanks are not trimmed from a name, and "FreePoint2" that a registered
    // name at the start is not enough.
    for (const char* name : {"Shape", "Kreis", "", "FreePoint2", "Point "}) {   // the root is not registered
        EXPECT_EQ(registry.Find(QString::fromLatin1(name)), nullptr) << name;
        EXPECT_EQ(registry.Create(QString::fromLatin1(name)), nullptr) << name;
    }
    registry.Clear();
    EXPECT_EQ(registry.Create(QStringLiteral("Point")), nullptr);
}

// A factory found once makes what Create makes for the same name, under the same rules.
TEST(ClassRegistry, FactoryByNameMakesWhatCreateMakes)
{
    ClassRegistry<Shape> registry;
    registry.Register<Point>();
    registry.Register<FreePoint>();
    registry.Register<Line>();
    // Without this count the loop would also pass if both lookups found nothing at all. "Point",
    // "freepoint" and "LINE" make 3; the other four names add none.
    int found = 0;
    for (const char* name : {"Point", "freepoint", "LINE", "Shape", "Kreis", "", "Point "}) {
        SCOPED_TRACE(name);
        const QString n = QString::fromLatin1(name);
        const ClassRegistry<Shape>::Factory factory = registry.FindFactory(n);
        const ClassInfo* info = registry.Find(n);
        ASSERT_EQ(factory != nullptr, info != nullptr);
        if (factory) {
            ++found;
            // The object made here lives until the end of the statement; its class info is
            // compared by address, so an equal copy would not do.
            EXPECT_EQ(&factory()->GetClassInfo(), info);
            EXPECT_EQ(&registry.Create(n)->GetClassInfo(), info);
        }
    }
    EXPECT_EQ(found, 3);   // the three registered classes, whatever the case
    registry.Clear();
    EXPECT_EQ(registry.FindFactory(QStringLiteral("Point")), nullptr);
}

} // namespace
