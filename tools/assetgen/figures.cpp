/*
 * Draws people, monsters and beasts from a catalogue that maps a name to a description of a body.
 * DrawFigure looks the name up, works out a scale and hands over to DrawBand, which asks PoseOf
 * for a pose and lets DrawOne choose the painter for that kind of body. The painters share one
 * space: the foot at the origin, y growing downwards, 40 units to a man's height, and figures
 * facing right. Strips and tiles go through DrawFigure, while busts, portraits and the help
 * picture call Humanoid directly with an altered copy of the entry. The catalogue and the recorded
 * reaches are kept between calls.
 */
#include "tools/assetgen/figures.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPicture>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "tools/assetgen/buildings.h"
#include "tools/assetgen/paint.h"

namespace assetgen::art {

namespace {

// The overall build, which picks the painter in DrawOne. That switch has no default, so a new
// value draws nothing until it gets a case there.
enum class Plan { Humanoid, Quadruped, Dragon, Serpent, Bird, Blob, Orb, Flytrap, Mushroom, Blade, Centaur };
// Heads for DrawHead. Some also affect the body: Humanoid gives ribs to a bare body with Skull and
// feathered wings to one with Elf.
enum class Head {
    Plain,
    Helmet,
    Dwarf,
    Elf,
    Halo,
    Horns,
    Gargoyle,
    Cyclops,
    Lumpy,
    Skull,
    Hood,
    Turban,
    Wolf,
    Bull,
    Ape,
    Block,
    Goblin,
    Ghost,
    Snakes,
    Leafy,
    Fangs,
    Demon,
    Knight
};
// What Humanoid draws below the hip. Normal, Goat, Roots and Bony are two jointed legs with
// different feet or widths; the others replace the legs with a single shape.
enum class Legs { Normal, Goat, Robe, Smoke, Snake, Roots, Bony };
// What the front hand holds. Bow also fixes the angle of the arm and suppresses the shield.
enum class Weapon { None, Sword, Club, Axe, Bow, Claws, Spear, Staff, Fire };
// Matters for four-legged bodies alone. Sphinx and Eagle have heads of their own in Quadruped; the
// remaining kinds share one head and vary its snout, ears, mane and horn.
enum class Beast { Wolf, Bear, Lion, Horse, Eagle, Lizard, Sphinx, Cat, Armadillo, Boar };

// One entry of the catalogue. The defaults describe an ordinary man with a sword, so an entry sets
// just what differs from that. Which fields count depends on the plan: Dragon, for example,
// receives the colour and the pose but not the body.
struct SBody {
    Plan plan = Plan::Humanoid;
    double size = 1.0; // height against a man's
    double bulk = 1.0; // breadth
    Head head = Head::Plain;
    Legs legs = Legs::Normal;
    Weapon weapon = Weapon::Sword;
    bool shield = false;
    bool wings = false;
    bool tail = false;
    bool cape = false;
    bool bare = false; // no tunic: skin shows
    bool glow = false;
    // Also tells FigureTile to leave room for a weapon mark and to show wounds.
    bool recruit = false; // the row's colour is the house's: tunic, sash and shield
    QColor skin = QColor(226, 180, 140);
    // A default QColor is invalid, and Humanoid tests for that before falling back on the row's
    // colour.
    QColor cloth; // invalid: the row's colour
    Beast beast = Beast::Wolf;
    bool horn = false;
    // DrawBand keeps this between 1 and 3, the number of places it has.
    int count = 1; // a band of several
};

// The common base of the nations: shield and house colours on, sword by default. Entries built on
// it then change size, legs or head.
SBody Human(Head head, QColor skin = QColor(226, 180, 140)) {
    SBody b;
    b.head = head;
    b.skin = skin;
    b.shield = true;
    b.recruit = true;
    return b;
}

// Built on the first call and not changed afterwards, so pointers into it, as Find returns them,
// stay good for the whole run. Keys must be in lower case, because Find lowers the name it looks
// for.
const std::map<std::string, SBody>& Catalogue() {
    static const std::map<std::string, SBody> bodies = [] {
        std::map<std::string, SBody> m;
        // The nations' recruits (their tunic and shield take the row's colour: their house's).
        m["none"] = Human(Head::Plain);
        {
            // size scales the whole figure and bulk just its breadth, so the two multiply: a dwarf
            // is 0.78 as tall as a man but 0.78 * 1.35 = 1.05 times as broad.
            SBody b = Human(Head::Dwarf);
            b.size = 0.78;
            b.bulk = 1.35;
            m["dwarf"] = b;
        }
        {
            SBody b = Human(Head::Elf, QColor(240, 214, 184));
            b.size = 1.06;
            b.bulk = 0.8;
            m["elf"] = b;
        }
        {
            // The robe hides the legs, and the glow lays a pale haze over the finished figure.
            SBody b = Human(Head::Halo, QColor(214, 236, 255));
            b.legs = Legs::Robe;
            b.glow = true;
            m["vision"] = b;
        }
        {
            // A bare recruit keeps its nation's skin; the house's colour shows in the sash across
            // the chest and in the shield.
            SBody b = Human(Head::Horns, QColor(200, 150, 106));
            b.legs = Legs::Goat;
            b.bare = true;
            m["satyr"] = b;
        }
        {
            // Bare, so the wings take a darker shade of the grey skin and not the house's colour.
            SBody b = Human(Head::Gargoyle, QColor(140, 140, 150));
            b.wings = true;
            b.bare = true;
            b.bulk = 1.15;
            m["gargoyle"] = b;
        }
        {
            // 1.22 times a man's height and, with the bulk, 1.22 * 1.3 = 1.59 times his breadth.
            // Where DrawFigure is given a room, that may shrink the figure again.
            SBody b = Human(Head::Cyclops, QColor(214, 150, 120));
            b.size = 1.22;
            b.bulk = 1.3;
            b.bare = true;
            m["cyclops"] = b;
        }
        {
            SBody b = Human(Head::Lumpy, QColor(150, 176, 120));
            b.bulk = 1.2;
            m["misfit"] = b;
        }
        {
            // Not bare, so the body under the skull gets a tunic with a belt, where the skeleton
            // shows ribs.
            SBody b = Human(Head::Skull, QColor(226, 220, 196));
            b.legs = Legs::Robe;
            m["keeper"] = b;
        }
        {
            SBody b = Human(Head::Hood, QColor(70, 56, 96));
            b.legs = Legs::Smoke;
            m["shadow"] = b;
        }
        {
            // Small, with wings, tail and horns on a bare red skin; the sash tells its house.
            SBody b = Human(Head::Demon, QColor(206, 70, 54));
            b.size = 0.72;
            b.tail = true;
            b.wings = true;
            b.bare = true;
            m["imp"] = b;
        }
        m["human"] = Human(Head::Knight);
        {
            // Bare, so the smoke below the hip takes the blue of the skin instead of the cloth's
            // colour.
            SBody b = Human(Head::Turban, QColor(90, 150, 224));
            b.legs = Legs::Smoke;
            b.bare = true;
            b.bulk = 1.2;
            m["djinn"] = b;
        }
        // Monsters: the row's colour is their own.
        auto monster = [&m](const char* name, SBody b) { m[name] = b; };
        {
            // One b serves several monsters in turn. monster() stores a copy, so later changes
            // don't touch entries already made, but every field not reset carries over to the next
            // name.
            SBody b;
            b.head = Head::Skull;
            b.legs = Legs::Bony;
            b.bare = true;
            // Humanoid paints a bare monster in the row's colour. This skin shows where bare is
            // cleared, as DrawBust does.
            b.skin = QColor(230, 224, 200);
            b.shield = true;
            monster("skeleton", b);
            b.count = 3;
            monster("legion", b);
            // Back to a single figure: without this line the count of 3 from legion would carry
            // over to bonehorror.
            b.count = 1;
            b.size = 1.35;
            b.weapon = Weapon::Axe;
            b.shield = false;
            monster("bonehorror", b);
        }
        {
            // No skin is given, because a bare monster is painted wholly in its row's colour; only
            // the yellow eye keeps its own.
            SBody b;
            b.head = Head::Wolf;
            b.weapon = Weapon::Claws;
            b.bare = true;
            b.tail = true;
            b.bulk = 1.2;
            b.size = 1.12;
            monster("werewolf", b);
        }
        {
            // Three stone bodies from one description. The guardian keeps the golem's size of 1.15
            // and gains axe and shield; both are taken away again for the juggernaut, which grows
            // to 1.45.
            SBody b;
            b.head = Head::Block;
            b.weapon = Weapon::None;
            b.bare = true;
            b.bulk = 1.5;
            b.size = 1.15;
            monster("golem", b);
            b.weapon = Weapon::Axe;
            b.shield = true;
            b.bulk = 1.3;
            monster("guardian", b);
            b.weapon = Weapon::None;
            b.shield = false;
            b.size = 1.45;
            b.bulk = 1.75;
            monster("juggernaut", b);
        }
        {
            // Smoke instead of legs, and a haze over the whole; the pair differs from the single
            // ghost in its count alone.
            SBody b;
            b.head = Head::Ghost;
            b.legs = Legs::Smoke;
            b.weapon = Weapon::Claws;
            b.bare = true;
            b.glow = true;
            monster("ghost", b);
            b.count = 2;
            monster("ghosts", b);
        }
        {
            // The giant is the troll with a plain head and a larger body, still bare and still
            // with the club.
            SBody b;
            b.head = Head::Lumpy;
            b.weapon = Weapon::Club;
            b.bare = true;
            b.size = 1.3;
            b.bulk = 1.45;
            monster("troll", b);
            b.head = Head::Plain;
            b.size = 1.5;
            b.bulk = 1.5;
            monster("giant", b);
        }
        {
            SBody b;
            b.head = Head::Bull;
            b.weapon = Weapon::Axe;
            b.bare = true;
            b.size = 1.3;
            b.bulk = 1.4;
            monster("minotaur", b);
        }
        {
            // The saplings keep the treeman's broad build and roots, but each is 0.85 of a man's
            // height and they come in twos.
            SBody b;
            b.head = Head::Leafy;
            b.legs = Legs::Roots;
            b.weapon = Weapon::Claws;
            b.bare = true;
            b.size = 1.35;
            b.bulk = 1.3;
            monster("treeman", b);
            b.size = 0.85;
            b.count = 2;
            monster("saplings", b);
        }
        {
            // Not bare, so both tunic and hood take the row's colour.
            SBody b;
            b.head = Head::Hood;
            b.weapon = Weapon::Bow;
            b.skin = QColor(220, 176, 136);
            monster("huntsman", b);
        }
        {
            // The sylph's wings are feathered because of its elf's head. The undine keeps the
            // robe, the haze and the slim build but loses the wings.
            SBody b;
            b.head = Head::Elf;
            b.legs = Legs::Robe;
            b.weapon = Weapon::Fire;
            b.wings = true;
            b.glow = true;
            b.bulk = 0.8;
            b.skin = QColor(210, 250, 220);
            monster("sylph", b);
            b.head = Head::Plain;
            b.wings = false;
            b.skin = QColor(150, 200, 255);
            b.weapon = Weapon::Claws;
            monster("undine", b);
        }
        {
            // The bands of imps and firefolk keep the goblin's head, size and skin. The count of 3
            // set for the first band holds for the second as well.
            SBody b;
            b.head = Head::Goblin;
            b.weapon = Weapon::Club;
            b.size = 0.68;
            b.skin = QColor(150, 170, 90);
            monster("goblin", b);
            b.count = 3;
            b.weapon = Weapon::Claws;
            monster("imps", b);
            b.weapon = Weapon::Fire;
            monster("firefolk", b);
        }
        {
            SBody b;
            b.head = Head::Turban;
            b.legs = Legs::Smoke;
            b.weapon = Weapon::Fire;
            b.bare = true;
            b.bulk = 1.3;
            b.size = 1.2;
            monster("yfreet", b);
        }
        {
            // Skull and bare together bring out the ribs, as on a skeleton, though with ordinary
            // legs and claws.
            SBody b;
            b.head = Head::Skull;
            b.weapon = Weapon::Claws;
            b.bare = true;
            b.skin = QColor(150, 160, 130);
            b.bulk = 0.9;
            monster("ghoul", b);
            b.count = 2;
            monster("husks", b);
        }
        {
            // The coil below the hip has a fixed green and doesn't follow the row's colour; the
            // tunic above it does.
            SBody b;
            b.head = Head::Snakes;
            b.legs = Legs::Snake;
            b.weapon = Weapon::Bow;
            b.skin = QColor(140, 180, 120);
            monster("gorgon", b);
        }
        {
            // The winged band reuses the ape with a new size, wings and claws; its bulk stays at
            // 1.3.
            SBody b;
            b.head = Head::Ape;
            b.weapon = Weapon::Club;
            b.bare = true;
            b.bulk = 1.3;
            b.size = 0.95;
            monster("ape", b);
            b.count = 3;
            b.size = 0.7;
            b.wings = true;
            b.weapon = Weapon::Claws;
            monster("wingedapes", b);
        }
        {
            // The tunic takes the row's colour, while the cape behind it is always dark red.
            SBody b;
            b.head = Head::Fangs;
            b.weapon = Weapon::Claws;
            b.cape = true;
            b.skin = QColor(226, 222, 230);
            b.size = 1.08;
            monster("vampire", b);
        }
        {
            SBody b;
            b.head = Head::Ghost;
            b.weapon = Weapon::Claws;
            b.wings = true;
            b.legs = Legs::Goat;
            b.bare = true;
            monster("harpy", b);
        }
        {
            // Everything at the back is on: wings and tail are painted before the body, so they
            // show behind it.
            SBody b;
            b.head = Head::Demon;
            b.weapon = Weapon::Fire;
            b.wings = true;
            b.tail = true;
            b.bare = true;
            b.legs = Legs::Goat;
            b.size = 1.25;
            b.bulk = 1.25;
            monster("demon", b);
        }
        {
            SBody b;
            b.head = Head::Hood;
            b.weapon = Weapon::Sword;
            b.cape = true;
            b.skin = QColor(110, 110, 120);
            monster("doppelganger", b);
        }
        {
            // The orb on the staff takes the row's colour, as do the cap and the tunic.
            SBody b;
            b.head = Head::Goblin;
            b.weapon = Weapon::Staff;
            b.size = 0.7;
            b.bulk = 1.1;
            b.skin = QColor(220, 180, 150);
            monster("gnome", b);
        }
        // Beasts on four legs.
        auto beast = [&m](const char* name, Beast kind, double size, bool wings, bool horn, bool tail,
                          int count = 1) {
            // Beasts start from the same defaults; Quadruped doesn't look at the human fields such
            // as head, legs and weapon.
            SBody b;
            b.plan = Plan::Quadruped;
            b.beast = kind;
            b.size = size;
            b.wings = wings;
            b.horn = horn;
            b.tail = tail;
            b.count = count;
            m[name] = b;
        };
        // The flags after the size are wings, horn and tail, in this order; a number at the end
        // makes a pack.
        beast("wolf", Beast::Wolf, 0.85, false, false, true);
        beast("wolfpack", Beast::Wolf, 0.75, false, false, true, 2);
        beast("hound", Beast::Wolf, 0.9, false, false, true);
        beast("bear", Beast::Bear, 1.2, false, false, false);
        // Lion with wings is a special case in Quadruped: the tail turns into a raised sting and
        // the wings get a bat's scalloped edge. A plain lion has neither, but both have the mane.
        beast("manticore", Beast::Lion, 1.1, true, false, true);
        beast("lion", Beast::Lion, 1.0, false, false, true);
        beast("horse", Beast::Horse, 1.1, false, false, true);
        // The horn depends on the beast: on a horse it is long and golden, on the boar below a
        // short pale tusk.
        beast("unicorn", Beast::Horse, 1.05, false, true, true);
        beast("pegasus", Beast::Horse, 1.1, true, false, true);
        beast("griffin", Beast::Eagle, 1.1, true, false, true);
        beast("salamander", Beast::Lizard, 0.9, false, false, true);
        beast("sphinx", Beast::Sphinx, 1.1, true, false, true);
        beast("cat", Beast::Cat, 0.9, false, false, true);
        beast("armadillo", Beast::Armadillo, 1.0, false, false, true);
        beast("boar", Beast::Boar, 0.85, false, true, true);
        {
            SBody b;
            // Centaur puts together a horse and a rider of its own and takes the skin from this
            // entry. DrawFigure enlarges this plan like the four-legged beasts.
            b.plan = Plan::Centaur;
            b.weapon = Weapon::Bow;
            b.skin = QColor(220, 176, 136);
            m["centaur"] = b;
        }
        // For kinds whose painter needs little more than a colour and a pose.
        auto plan = [&m](const char* name, Plan kind, double size, int count = 1) {
            SBody b;
            b.plan = kind;
            b.size = size;
            b.count = count;
            m[name] = b;
        };
        plan("dragon", Plan::Dragon, 1.5);
        plan("wyrmling", Plan::Dragon, 0.9);
        plan("serpent", Plan::Serpent, 1.2);
        plan("bird", Plan::Bird, 1.1);
        // For birds the size also decides the shape: above 1.2 they get long legs, so 1.3 here
        // gives a strider and 1.1 an ordinary bird.
        plan("strider", Plan::Bird, 1.3);
        plan("blob", Plan::Blob, 1.1);
        // The size of 1.0 is what opens the mouth: DrawOne asks for one at sizes up to 1.0, so the
        // blob at 1.1 has none. Changing either size across that limit swaps the look.
        plan("maw", Plan::Blob, 1.0);
        plan("orb", Plan::Orb, 1.0);
        plan("flytrap", Plan::Flytrap, 1.1);
        plan("mushrooms", Plan::Mushroom, 0.8, 2);
        plan("blade", Plan::Blade, 1.2);
        return m;
    }();
    return bodies;
}

// The pose of a frame: where the legs, arms and weapon are.
struct SPose {
    // Also moves robes, tails, tentacles and wings, so that everything keeps step with the legs.
    double stride = 0; // -1..1: the front leg forward
    double bob = 0;    // lifted, units
    // Read by Polar, where 0 hangs straight down and 90 points ahead.
    double swing = 0;  // weapon arm angle, degrees from hanging down-forward
    double lean = 0;   // body lean forward, degrees
    // Set in the third attack frame alone; painters use it for fire, bared teeth or a lunge.
    bool strike = false;
};

// Turns an action and a frame into a pose. An action other than walk or attack gives the same
// standing pose for every frame. The attack tables are indexed by frame % 4, so a frame must not
// be negative.
SPose PoseOf(const std::string& action, int frame) {
    SPose pose;
    // A quarter turn a frame, so a walk closes after four. Frames 0 to 3 give strides of 0, 1, 0
    // and -1.
    const double a = M_PI * 2 * frame / 4.0;
    if (action == "walk") {
        pose.stride = std::sin(a);
        // The body is highest when the legs pass each other: 0.8 at a stride of 0 and nearly 0 at
        // full stride.
        pose.bob = std::abs(std::cos(a)) * 0.8;
        pose.swing = 30 + 15 * std::sin(a);
    } else if (action == "attack") {
        // Wind up, come down, hit, recover. Frame 2 is the hit, with the arm at 95, the body
        // leaning 10 degrees and the legs wide apart.
        static const double swings[] = {-70, 10, 95, 50};
        static const double leans[] = {-4, 2, 10, 4};
        pose.swing = swings[frame % 4];
        pose.lean = leans[frame % 4];
        pose.stride = frame % 4 == 2 ? 0.8 : 0.2;
        pose.strike = frame % 4 == 2;
    } else {
        // A slight stride keeps the two legs from covering each other.
        pose.swing = 35;
        pose.stride = 0.25;
    }
    return pose;
}

// Limbs: a thick line with a dark edge.
void Limb(QPainter& p, QPointF a, QPointF b, double width, QColor colour) {
    // The edge is a wider line under the coloured one: 1.2 more in width leaves 0.6 showing on
    // either side.
    p.setPen(QPen(NotKey(Shade(colour, -0.65)), width + 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
}

void Limb3(QPainter& p, QPointF a, QPointF b, QPointF c, double width, QColor colour) {
    // Both parts of the limb lie in one path, so the joint is round and the dark edge doesn't cut
    // across it, as it would with two calls of Limb.
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    // drawPath fills as well as strokes; with a brush left over from an earlier shape, the bend
    // would be filled in.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(NotKey(Shade(colour, -0.65)), width + 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

void Filled(QPainter& p, const QPainterPath& path, QColor colour, double edge = 0.9) {
    // Pen and brush stay set after the call, so whoever draws next has to choose its own.
    p.setPen(QPen(NotKey(Shade(colour, -0.65)), edge, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    p.drawPath(path);
}

QPointF Polar(QPointF from, double length, double degreesFromDown) {
    // Angles start from straight down and turn towards the front, since y grows downwards and
    // figures face right. A length of 10 gives (0, 10) at 0 degrees, (10, 0) at 90 and (0, -10) at
    // 180.
    const double a = degreesFromDown * M_PI / 180.0;
    return from + QPointF(std::sin(a) * length, std::cos(a) * length);
}

void Wing(QPainter& p, QPointF root, double span, QColor colour, double flap, bool feathered) {
    QPainterPath w;
    // The wing goes up and back from its root, and the flap raises the tip. With a span of 20 the
    // tip lies 15 behind and 15 above the root at rest, and 20 above it at a flap of 1.
    const QPointF tip = root + QPointF(-span * 0.75, -span * (0.75 + 0.25 * flap));
    w.moveTo(root);
    w.quadTo(root + QPointF(-span * 0.2, -span * 0.9), tip);
    if (feathered) {
        // A feathered wing needs one smooth curve for its trailing edge.
        w.quadTo(root + QPointF(-span * 0.9, -span * 0.2), root + QPointF(-span * 0.3, span * 0.2));
    } else {
        // Bat wing: scalloped trailing edge.
        w.quadTo(root + QPointF(-span * 0.7, -span * 0.35), root + QPointF(-span * 0.62, -span * 0.1));
        w.quadTo(root + QPointF(-span * 0.45, -span * 0.2), root + QPointF(-span * 0.4, span * 0.05));
        w.quadTo(root + QPointF(-span * 0.25, -span * 0.05), root + QPointF(-span * 0.1, span * 0.2));
    }
    w.closeSubpath();
    Filled(p, w, Shade(colour, -0.15));
}

void HeldWeapon(QPainter& p, Weapon weapon, QPointF hand, double angle, QColor accent) {
    // hand is where the grip sits. Sword, club, axe, spear and claws turn with the angle; the
    // staff, the bow and the fire stay upright whatever it is.
    switch (weapon) {
    case Weapon::Sword: {
        const QPointF tip = Polar(hand, 15, 180 - angle + 180);
        // Dividing by the length given to Polar makes this a unit vector, so grip, guard and blade
        // can be measured in plain units. If the blade's length changes, the divisor must change
        // with it.
        const QPointF dir = (tip - hand) / 15.0;
        // At right angles to the blade, for the guard that reaches 3 units to both sides of the
        // hand.
        const QPointF across(-dir.y(), dir.x());
        Limb(p, hand - dir * 2.5, tip, 2.0, QColor(224, 230, 238));
        Limb(p, hand - across * 3 + dir * 0.5, hand + across * 3 + dir * 0.5, 1.4, QColor(210, 170, 60));
        break;
    }
    case Weapon::Club: {
        const QPointF tip = Polar(hand, 14, 180 - angle + 180);
        QPainterPath club;
        club.moveTo(hand);
        club.lineTo(tip);
        // Three strokes: a dark edge, the wood over it, and a thicker one over the outer 30
        // percent that makes the heavy end.
        p.setPen(QPen(QColor(60, 40, 24), 5.5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(club);
        p.setPen(QPen(QColor(130, 90, 50), 4.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(hand, tip);
        p.setPen(QPen(QColor(150, 106, 60), 6.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(hand + (tip - hand) * 0.7, tip);
        break;
    }
    case Weapon::Axe: {
        const QPointF tip = Polar(hand, 16, 180 - angle + 180);
        // The haft runs 15 percent past the hand, so the fist closes round it and not on its end.
        Limb(p, hand - (tip - hand) * 0.15, tip, 1.8, QColor(120, 84, 48));
        const QPointF dir = (tip - hand) / 16.0;
        const QPointF across(dir.y(), -dir.x());
        QPainterPath head;
        // The blade is fixed at three quarters of the haft, 12 of its 16 units from the hand, and
        // stands out to one side.
        const QPointF h0 = hand + (tip - hand) * 0.75;
        head.moveTo(h0);
        head.lineTo(h0 + across * 6 + dir * 4);
        head.quadTo(h0 + across * 8, h0 + across * 6 - dir * 5);
        head.lineTo(h0 - dir * 1.5);
        head.closeSubpath();
        Filled(p, head, QColor(200, 206, 214));
        break;
    }
    case Weapon::Spear: {
        const QPointF tip = Polar(hand, 22, 180 - angle + 180);
        Limb(p, hand - (tip - hand) * 0.12, tip, 1.3, QColor(130, 96, 56));
        QPainterPath head;
        // Again a unit vector from the shaft's length of 22; the point reaches 4 units past the
        // end of the shaft.
        const QPointF dir = (tip - hand) / 22.0, across(-dir.y(), dir.x());
        head.moveTo(tip + dir * 4);
        head.lineTo(tip + across * 1.8);
        head.lineTo(tip - across * 1.8);
        head.closeSubpath();
        Filled(p, head, QColor(214, 218, 226), 0.6);
        break;
    }
    case Weapon::Staff: {
        // Stands nearly upright, from 8 below the hand to 14 above, and ignores the angle of the
        // arm.
        const QPointF top = hand + QPointF(1, -14), bottom = hand + QPointF(-1, 8);
        Limb(p, bottom, top, 1.6, QColor(120, 86, 50));
        p.setPen(Qt::NoPen);
        // The orb falls back on pale blue when no accent colour is given.
        p.setBrush(accent.isValid() ? Shade(accent, 0.3) : QColor(140, 220, 255));
        p.drawEllipse(top, 2.4, 2.4);
        break;
    }
    case Weapon::Bow: {
        // Held upright before the figure, the string drawn back at the attack.
        const double draw = angle > 60 ? 4.0 : 0.0;
        // The middle of the string and the arrow move back together by draw. Humanoid holds a bow
        // at 80 degrees, which gives 4: the arrow then reaches from 6 behind the hand to 7 before
        // it, with its point at 9.
        QPainterPath bow;
        bow.moveTo(hand + QPointF(0, -12));
        bow.quadTo(hand + QPointF(7, 0), hand + QPointF(0, 12));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(70, 44, 20), 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(bow);
        p.setPen(QPen(QColor(180, 124, 60), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(bow);
        p.setPen(QPen(QColor(236, 232, 220), 0.6));
        p.drawLine(hand + QPointF(0, -12), hand + QPointF(-draw, 0));
        p.drawLine(hand + QPointF(-draw, 0), hand + QPointF(0, 12));
        p.setPen(QPen(QColor(100, 80, 56), 0.9));
        p.drawLine(hand + QPointF(-draw - 2, 0), hand + QPointF(11 - draw, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 224, 230));
        QPainterPath head;
        head.moveTo(hand + QPointF(13 - draw, 0));
        head.lineTo(hand + QPointF(10.5 - draw, -1.5));
        head.lineTo(hand + QPointF(10.5 - draw, 1.5));
        p.drawPath(head);
        break;
    }
    case Weapon::Claws:
        // Three short strokes from the hand, 25 degrees apart.
        p.setPen(QPen(QColor(240, 236, 220), 0.9, Qt::SolidLine, Qt::RoundCap));
        for (int i = -1; i <= 1; ++i)
            p.drawLine(hand, Polar(hand, 3.5, 180 - angle + 180 + i * 25));
        break;
    case Weapon::Fire: {
        // The gradient ends fully transparent at 5 units, the ellipse's own radius, so the flame
        // has no hard rim.
        QRadialGradient g(hand, 5);
        g.setColorAt(0, QColor(255, 240, 150));
        g.setColorAt(0.6, QColor(255, 140, 40));
        g.setColorAt(1, QColor(200, 50, 20, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(hand, 5, 5);
        break;
    }
    case Weapon::None:
        break;
    }
}

void Shield(QPainter& p, QPointF at, double r, QColor colour) {
    // The gradient's centre lies up and to the left, which makes the disc look domed. Narrower
    // than high, it appears turned a little to the side.
    QRadialGradient g(at - QPointF(r * 0.3, r * 0.3), r * 1.4);
    g.setColorAt(0, Shade(colour, 0.25));
    g.setColorAt(1, Shade(colour, -0.35));
    p.setPen(QPen(QColor(200, 170, 80), 1.2));
    p.setBrush(g);
    p.drawEllipse(at, r * 0.8, r);
    p.setPen(QPen(Shade(colour, -0.6), 0.8));
    p.setBrush(QColor(220, 190, 90));
    p.drawEllipse(at, r * 0.25, r * 0.25);
}

// A head centred at c, facing right; back: seen from behind (no face).
void DrawHead(QPainter& p, Head head, QPointF c, double r, QColor skin, QColor accent, bool back) {
    // All measures are multiples of r, so a head keeps its shape at any size. Positive x is the
    // side of the face. Within each case the order decides what covers what, for instance hair
    // over the face.
    const QColor eye = QColor(30, 24, 20);
    auto face = [&](QPointF at, double rr, QColor colour) {
        QPainterPath h;
        h.addEllipse(at, rr, rr * 1.05);
        Filled(p, h, colour);
    };
    // One eye is enough for a head seen from the side. Leaving it out here means most heads
    // needn't check back for themselves.
    auto eyes = [&](QPointF at, QColor colour, double size = 0.9) {
        if (back)
            return;
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(at + QPointF(r * 0.45, -r * 0.15), size, size);
    };
    switch (head) {
    case Head::Plain:
        face(c, r, skin);
        {
            // Hair over the back of the head.
            QPainterPath hair;
            hair.moveTo(c + QPointF(-r, -r * 0.1));
            hair.quadTo(c + QPointF(-r * 0.4, -r * 1.5), c + QPointF(r * 0.8, -r * 0.5));
            hair.quadTo(c + QPointF(0, -r * 0.7), c + QPointF(-r, -r * 0.1));
            Filled(p, hair, QColor(96, 64, 36), 0.6);
        }
        eyes(c, eye);
        break;
    case Head::Knight:
    // Both helmets share one drawing, and the plume in the accent colour is added for Knight. The
    // path leaves the face open at the front, where the eye is drawn afterwards.
    case Head::Helmet: {
        face(c, r, skin);
        QPainterPath helm;
        helm.moveTo(c + QPointF(-r * 1.1, r * 0.2));
        helm.lineTo(c + QPointF(-r * 1.1, -r * 0.4));
        helm.quadTo(c + QPointF(0, -r * 1.7), c + QPointF(r * 1.1, -r * 0.4));
        helm.lineTo(c + QPointF(r * 1.1, -r * 0.1));
        helm.lineTo(c + QPointF(r * 0.2, -r * 0.1));
        helm.lineTo(c + QPointF(r * 0.2, r * 0.9));
        helm.lineTo(c + QPointF(-r * 0.3, r * 0.9));
        helm.closeSubpath();
        Filled(p, helm, QColor(190, 196, 206));
        if (head == Head::Knight) {
            p.setPen(QPen(accent, 1.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c + QPointF(0, -r * 1.2), c + QPointF(-r * 1.4, -r * 1.9));
        }
        eyes(c + QPointF(r * 0.1, 0), eye);
        break;
    }
    case Head::Dwarf: {
        // The face comes first, then beard and helm over it, and the eye last, between the two.
        face(c, r, skin);
        // A great beard to the chest and a horned helm.
        QPainterPath beard;
        beard.moveTo(c + QPointF(-r * 0.3, r * 0.1));
        beard.quadTo(c + QPointF(r * 1.2, r * 0.2), c + QPointF(r * 0.9, r * 1.0));
        beard.quadTo(c + QPointF(r * 0.5, r * 2.4), c + QPointF(-r * 0.2, r * 2.0));
        beard.closeSubpath();
        Filled(p, beard, QColor(176, 96, 44));
        QPainterPath helm;
        helm.moveTo(c + QPointF(-r * 1.05, -r * 0.1));
        helm.quadTo(c + QPointF(0, -r * 1.6), c + QPointF(r * 1.05, -r * 0.1));
        helm.closeSubpath();
        Filled(p, helm, QColor(186, 190, 198));
        p.setPen(QPen(QColor(236, 228, 200), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(-r * 0.8, -r * 0.7), c + QPointF(-r * 1.5, -r * 1.5));
        p.drawLine(c + QPointF(r * 0.8, -r * 0.7), c + QPointF(r * 1.4, -r * 1.6));
        eyes(c, eye);
        break;
    }
    case Head::Elf: {
        // Long pale hair, a pointed ear.
        QPainterPath hair;
        hair.moveTo(c + QPointF(-r, -r * 0.3));
        hair.quadTo(c + QPointF(-r * 0.2, -r * 1.6), c + QPointF(r * 0.9, -r * 0.5));
        hair.lineTo(c + QPointF(-r * 0.5, r * 0.2));
        hair.lineTo(c + QPointF(-r * 1.3, r * 2.2));
        hair.closeSubpath();
        // The hair's path is already built but painted after the face, so it lies over it; the ear
        // goes on top of the hair.
        face(c, r * 0.95, skin);
        Filled(p, hair, QColor(236, 214, 130), 0.6);
        QPainterPath ear;
        ear.moveTo(c + QPointF(-r * 0.2, -r * 0.1));
        ear.lineTo(c + QPointF(-r * 1.1, -r * 1.4));
        ear.lineTo(c + QPointF(-r * 0.1, r * 0.3));
        ear.closeSubpath();
        Filled(p, ear, skin, 0.6);
        eyes(c, QColor(40, 110, 60));
        break;
    }
    case Head::Halo: {
        // Drawn before the face, so the ring seems to float behind the top of the head.
        p.setPen(QPen(QColor(255, 236, 140), 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c + QPointF(0, -r * 1.4), r * 1.1, r * 0.4);
        face(c, r, skin);
        eyes(c, QColor(90, 140, 230), 1.0);
        break;
    }
    case Head::Horns:
    case Head::Demon: {
        face(c, r, skin);
        // The two heads have the same horns in different colours; Demon also gets yellow eyes and
        // a pointed ear.
        const QColor horn = head == Head::Demon ? QColor(60, 40, 36) : QColor(226, 214, 180);
        QPainterPath h1;
        h1.moveTo(c + QPointF(-r * 0.2, -r * 0.8));
        h1.quadTo(c + QPointF(-r * 1.2, -r * 2.2), c + QPointF(-r * 1.6, -r * 0.9));
        h1.quadTo(c + QPointF(-r * 1.0, -r * 1.4), c + QPointF(-r * 0.6, -r * 0.5));
        h1.closeSubpath();
        Filled(p, h1, horn, 0.6);
        QPainterPath h2;
        h2.moveTo(c + QPointF(r * 0.3, -r * 0.8));
        h2.quadTo(c + QPointF(r * 0.6, -r * 2.2), c + QPointF(r * 1.3, -r * 1.7));
        h2.quadTo(c + QPointF(r * 0.8, -r * 1.1), c + QPointF(r * 0.8, -r * 0.5));
        h2.closeSubpath();
        Filled(p, h2, horn, 0.6);
        eyes(c, head == Head::Demon ? QColor(255, 220, 60) : eye, 1.0);
        if (head == Head::Demon && !back) {
            // A pointed ear.
            QPainterPath ear;
            ear.moveTo(c + QPointF(-r * 0.3, 0));
            ear.lineTo(c + QPointF(-r * 1.6, -r * 0.2));
            ear.lineTo(c + QPointF(-r * 0.4, r * 0.5));
            ear.closeSubpath();
            Filled(p, ear, skin, 0.6);
        }
        break;
    }
    case Head::Gargoyle: {
        // The snout reaches half a radius beyond the round head and gives the profile its beak;
        // one horn is enough from the side.
        face(c, r, skin);
        QPainterPath snout;
        snout.moveTo(c + QPointF(r * 0.4, -r * 0.1));
        snout.lineTo(c + QPointF(r * 1.5, r * 0.3));
        snout.lineTo(c + QPointF(r * 0.5, r * 0.8));
        snout.closeSubpath();
        Filled(p, snout, skin, 0.6);
        QPainterPath h;
        h.moveTo(c + QPointF(-r * 0.3, -r * 0.7));
        h.lineTo(c + QPointF(-r * 1.3, -r * 1.9));
        h.lineTo(c + QPointF(-r * 0.7, -r * 0.4));
        h.closeSubpath();
        Filled(p, h, QColor(90, 90, 100), 0.6);
        eyes(c, QColor(255, 90, 40), 1.0);
        break;
    }
    case Head::Cyclops: {
        // The head is a tenth larger to carry the single big eye, which is drawn here because the
        // shared eyes helper makes just a dot.
        face(c, r * 1.1, skin);
        if (!back) {
            p.setPen(QPen(QColor(40, 30, 24), 0.6));
            p.setBrush(QColor(255, 255, 250));
            p.drawEllipse(c + QPointF(r * 0.45, -r * 0.2), r * 0.5, r * 0.45);
            p.setBrush(QColor(40, 90, 180));
            p.drawEllipse(c + QPointF(r * 0.6, -r * 0.2), r * 0.25, r * 0.25);
        }
        break;
    }
    case Head::Lumpy: {
        QPainterPath h;
        h.addEllipse(c, r * 1.05, r * 0.95);
        h.addEllipse(c + QPointF(-r * 0.6, -r * 0.6), r * 0.6, r * 0.5);
        // simplified() merges the two ellipses into one outline, so no edge runs across the inside
        // of the head.
        Filled(p, h.simplified(), skin);
        if (!back) {
            // A long scar with three stitches across it. Each stitch moves 0.3 of a radius forward
            // and 0.45 up, which follows the scar's slope.
            p.setPen(QPen(QColor(80, 40, 40), 0.6));
            p.drawLine(c + QPointF(-r * 0.2, r * 0.6), c + QPointF(r * 0.3, -r * 0.7));
            for (int i = 0; i < 3; ++i)
                p.drawLine(c + QPointF(-r * 0.35 + i * 0.3 * r, r * 0.2 - i * 0.45 * r),
                           c + QPointF(-r * 0.05 + i * 0.3 * r, r * 0.35 - i * 0.45 * r));
        }
        eyes(c, QColor(200, 40, 40), 1.0);
        break;
    }
    case Head::Skull: {
        face(c, r, skin);
        if (!back) {
            // Eye socket and teeth are dark shapes on the bone, so no coloured eye follows.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(30, 24, 22));
            p.drawEllipse(c + QPointF(r * 0.35, -r * 0.1), r * 0.32, r * 0.36);
            p.drawRect(QRectF(c.x() + r * 0.2, c.y() + r * 0.55, r * 0.6, r * 0.25));
        }
        break;
    }
    case Head::Hood: {
        // The hood takes the place of the head: no face is drawn and the skin isn't used. From
        // behind only the cloth shows; from the front a dark opening with one glowing eye is laid
        // on it.
        QPainterPath hood;
        hood.moveTo(c + QPointF(-r * 1.3, r * 1.3));
        hood.quadTo(c + QPointF(-r * 1.4, -r * 1.5), c + QPointF(r * 0.2, -r * 1.4));
        hood.quadTo(c + QPointF(r * 1.4, -r * 0.6), c + QPointF(r * 1.1, r * 1.2));
        hood.closeSubpath();
        Filled(p, hood, accent.isValid() ? Shade(accent, -0.35) : QColor(60, 50, 70));
        if (!back) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(16, 12, 20));
            p.drawEllipse(c + QPointF(r * 0.35, r * 0.05), r * 0.6, r * 0.85);
            p.setBrush(QColor(255, 220, 90));
            p.drawEllipse(c + QPointF(r * 0.55, -r * 0.1), 0.8, 0.8);
        }
        break;
    }
    case Head::Turban: {
        face(c, r, skin);
        QPainterPath t;
        // Wider than the head and set high, so the cloth bulges over the brow while the eye below
        // stays free.
        t.addEllipse(c + QPointF(-r * 0.1, -r * 0.75), r * 1.15, r * 0.75);
        Filled(p, t, QColor(240, 236, 226));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 40, 60));
        p.drawEllipse(c + QPointF(r * 0.7, -r * 0.7), r * 0.25, r * 0.25);
        eyes(c, QColor(255, 240, 120), 1.0);
        break;
    }
    case Head::Wolf:
    case Head::Bull:
    case Head::Ape: {
        face(c, r, skin);
        QPainterPath snout;
        // The snout is what tells the three apart. With the radius of 4.6 that Humanoid passes, it
        // reaches about 8.3 units for a wolf, 6 for a bull and 4.1 for an ape, the last staying
        // within the round of the head.
        const double len = head == Head::Wolf ? 1.8 : head == Head::Bull ? 1.3 : 0.9;
        snout.moveTo(c + QPointF(r * 0.2, -r * 0.4));
        snout.lineTo(c + QPointF(r * len, r * 0.0));
        snout.lineTo(c + QPointF(r * len, r * 0.5));
        snout.lineTo(c + QPointF(r * 0.1, r * 0.8));
        snout.closeSubpath();
        Filled(p, snout, head == Head::Ape ? Shade(skin, 0.25) : skin, 0.7);
        if (head == Head::Wolf) {
            QPainterPath ear;
            ear.moveTo(c + QPointF(-r * 0.5, -r * 0.6));
            ear.lineTo(c + QPointF(-r * 0.2, -r * 1.8));
            ear.lineTo(c + QPointF(r * 0.3, -r * 0.7));
            ear.closeSubpath();
            Filled(p, ear, skin, 0.6);
        } else if (head == Head::Bull) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(60, 40, 30), 2.8, Qt::SolidLine, Qt::RoundCap));
            // drawArc counts in sixteenths of a degree: from 90, the top, the horn sweeps 110
            // degrees back. The same arc is drawn twice, first wider and dark, for the edge.
            p.drawArc(QRectF(c.x() - r * 1.8, c.y() - r * 2.2, r * 2.6, r * 2.2), 90 * 16, 110 * 16);
            p.setPen(QPen(QColor(236, 226, 200), 1.8, Qt::SolidLine, Qt::RoundCap));
            p.drawArc(QRectF(c.x() - r * 1.8, c.y() - r * 2.2, r * 2.6, r * 2.2), 90 * 16, 110 * 16);
        }
        eyes(c, head == Head::Wolf ? QColor(255, 200, 40) : eye, 0.9);
        break;
    }
    case Head::Block: {
        QPainterPath h;
        // A square head for bodies of stone, with a single light slit in place of an eye.
        h.addRect(QRectF(c.x() - r, c.y() - r, r * 2, r * 1.9));
        Filled(p, h, skin);
        if (!back) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(120, 220, 255));
            p.drawRect(QRectF(c.x() + r * 0.1, c.y() - r * 0.35, r * 0.8, r * 0.3));
        }
        break;
    }
    case Head::Goblin: {
        face(c, r, skin);
        QPainterPath ear;
        ear.moveTo(c + QPointF(-r * 0.4, -r * 0.2));
        ear.lineTo(c + QPointF(-r * 2.0, -r * 0.9));
        ear.lineTo(c + QPointF(-r * 0.4, r * 0.5));
        ear.closeSubpath();
        Filled(p, ear, skin, 0.6);
        // The nose sticks out at the front, so it is left out with the rest of the face when seen
        // from behind.
        if (!back) {
            QPainterPath nose;
            nose.moveTo(c + QPointF(r * 0.7, -r * 0.2));
            nose.lineTo(c + QPointF(r * 1.6, r * 0.35));
            nose.lineTo(c + QPointF(r * 0.7, r * 0.4));
            Filled(p, nose, skin, 0.6);
        }
        QPainterPath cap;
        cap.moveTo(c + QPointF(-r, -r * 0.4));
        cap.quadTo(c + QPointF(0, -r * 1.5), c + QPointF(r, -r * 0.4));
        cap.lineTo(c + QPointF(-r * 1.6, -r * 2.3));
        cap.closeSubpath();
        // The cap takes the accent colour, or red when the accent isn't valid.
        Filled(p, cap, accent.isValid() ? accent : QColor(180, 40, 40), 0.6);
        eyes(c, eye, 0.8);
        break;
    }
    case Head::Ghost: {
        face(c, r, skin);
        if (!back) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(20, 16, 30));
            p.drawEllipse(c + QPointF(r * 0.35, -r * 0.15), r * 0.28, r * 0.35);
            p.drawEllipse(c + QPointF(r * 0.3, r * 0.55), r * 0.25, r * 0.3);
        }
        QPainterPath hair;
        // Painted last: the strand starts over the brow and trails down behind the head, below the
        // chin.
        hair.moveTo(c + QPointF(-r, -r * 0.4));
        hair.quadTo(c + QPointF(0, -r * 1.4), c + QPointF(r * 0.8, -r * 0.6));
        hair.quadTo(c + QPointF(-r * 0.5, -r * 0.6), c + QPointF(-r * 1.8, r * 2.0));
        hair.closeSubpath();
        Filled(p, hair, Shade(skin, -0.35), 0.6);
        break;
    }
    case Head::Snakes: {
        p.setBrush(Qt::NoBrush);
        // All five start at the head's centre and are drawn before the face, which then covers
        // their roots.
        for (int i = 0; i < 5; ++i) {
            const double a = -150 + i * 30;
            QPainterPath s;
            s.moveTo(c);
            const QPointF mid = Polar(c, r * 1.4, a + 180 + 10), end = Polar(c, r * 2.0, a + 180 - 10);
            s.quadTo(mid, end);
            p.setPen(QPen(QColor(50, 90, 40), 1.6, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(s);
        }
        face(c, r, skin);
        eyes(c, QColor(255, 230, 40), 1.0);
        break;
    }
    case Head::Leafy: {
        QPainterPath crown;
        for (int i = 0; i < 5; ++i)
            crown.addEllipse(c + QPointF(-r * 1.2 + i * r * 0.6, -r * (0.8 + 0.4 * std::sin(i * 1.7))),
                             r * 0.9, r * 0.75);
        // Five overlapping ellipses are merged into one crown, so there are no outlines between
        // the leaves.
        Filled(p, crown.simplified(), QColor(70, 140, 50));
        // The face is smaller and set lower than usual, so it peers out from under the crown. The
        // eye needs the same shift.
        face(c + QPointF(0, r * 0.3), r * 0.8, skin);
        eyes(c + QPointF(0, r * 0.3), QColor(230, 230, 80), 0.9);
        break;
    }
    case Head::Fangs: {
        face(c, r, skin);
        QPainterPath hair;
        hair.moveTo(c + QPointF(-r, r * 0.2));
        hair.quadTo(c + QPointF(-r * 0.4, -r * 1.5), c + QPointF(r * 0.9, -r * 0.6));
        hair.lineTo(c + QPointF(r * 0.1, -r * 0.6));
        hair.closeSubpath();
        Filled(p, hair, QColor(30, 28, 36), 0.6);
        if (!back) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255));
            // A single fang, just visible below the middle of the face.
            p.drawRect(QRectF(c.x() + r * 0.45, c.y() + r * 0.5, 0.6, r * 0.45));
        }
        eyes(c, QColor(230, 30, 30), 1.0);
        break;
    }
    }
}

// A humanoid facing right, its foot at the origin, units of a man 40 tall.
void Humanoid(QPainter& p, const SBody& b, QColor colour, const SPose& pose, bool back) {
    // Paints in layers: wings, cape and tail, then the legs, the far arm, the torso, the head and
    // the near arm with its weapon. The figure leans from the hip up, while the legs stay upright,
    // so the lean is set twice with the legs in between.
    const double bulk = b.bulk;
    const QColor cloth = b.cloth.isValid() ? b.cloth : colour;
    // A bare monster is all of its colour; a recruit keeps its nation's skin.
    const QColor skin = b.bare && !b.recruit && b.plan == Plan::Humanoid ? colour : b.skin;
    // Bare bodies use the skin for chest and arms, dressed ones the cloth; the legs come out
    // darker in both cases, which sets them off from the torso.
    const QColor body = b.bare ? skin : cloth;
    const QColor leg = b.bare ? Shade(skin, -0.1) : Shade(cloth, -0.3);
    p.save();
    // y grows downwards, so lifting the body means a negative shift.
    p.translate(0, -pose.bob);
    // With the shoulder at -30, the head's centre at -35.5 and a radius of 4.6, the top of the
    // head comes to about -40. That is where the 40 units of a man's height come from.
    const QPointF hip(0, -17), shoulder(0.5, -30);
    p.save();
    // Moving the hip to the origin, turning and moving it back makes the hip the pivot. Without
    // the pair of shifts the figure would turn about its feet.
    p.translate(hip);
    p.rotate(pose.lean);
    p.translate(-hip);
    // Behind the body: wings, cape, tail.
    if (b.wings)
        Wing(p, shoulder + QPointF(-3 * bulk, 1), 18 * b.size / b.size,
             b.bare ? Shade(skin, -0.2) : Shade(colour, -0.1), std::abs(pose.stride), b.head == Head::Elf);
    if (b.cape) {
        // The lower hem moves back as the stride grows, so the cape swings in step with the walk.
        QPainterPath cape;
        cape.moveTo(shoulder + QPointF(-4 * bulk, 0));
        cape.quadTo(QPointF(-12 - 3 * pose.stride, -14), QPointF(-10 - 2 * pose.stride, -4));
        cape.lineTo(QPointF(1, -8));
        cape.lineTo(shoulder + QPointF(3 * bulk, 0));
        cape.closeSubpath();
        Filled(p, cape, QColor(120, 20, 30));
    }
    if (b.tail) {
        QPainterPath tail;
        tail.moveTo(hip + QPointF(-3, 0));
        tail.cubicTo(QPointF(-14, -14), QPointF(-16, -2), QPointF(-12 + 2 * pose.stride, -6));
        p.setBrush(Qt::NoBrush);
        // A wide dark stroke and a narrower one in the skin's colour, along the same curve;
        // without an empty brush the curve would be filled.
        p.setPen(QPen(NotKey(Shade(skin, -0.6)), 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(tail);
        p.setPen(QPen(skin, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(tail);
    }
    // Ends the lean here, so the feet stay on the ground however far the body bends.
    p.restore();
    // Legs (the back leg first).
    const double legWidth = 3.4 * bulk;
    switch (b.legs) {
    case Legs::Normal:
    case Legs::Bony:
    case Legs::Goat:
    case Legs::Roots: {
        const double w = b.legs == Legs::Bony ? 1.6 : legWidth;
        // Side -1 is the far leg; it is painted first and darker, so the near one stands out
        // before it.
        for (int side : {-1, 1}) {
            // The two legs move in opposite directions. At a stride of 1 the near foot stands 4.5
            // ahead and the far one 4.5 behind; at 0 both are under the hip.
            const double s = pose.stride * side;
            const QPointF foot(4.5 * s, 0), knee(2.5 * s + (b.legs == Legs::Goat ? -3 : 1.2), -8.5);
            const QColor c = side < 0 ? Shade(leg, -0.2) : leg;
            Limb3(p, hip + QPointF(side * 1.2 * bulk, 0), knee, foot, w, c);
            if (b.legs == Legs::Roots) {
                // Two short roots spread from each foot in place of a shoe.
                p.setPen(QPen(Shade(c, -0.3), 1.2, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(foot, foot + QPointF(3, 0.5));
                p.drawLine(foot, foot + QPointF(-3, 0.5));
            } else if (b.legs == Legs::Goat) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(50, 36, 28));
                p.drawRect(QRectF(foot.x() - 1.5, foot.y() - 1.5, 3, 2));
            } else {
                p.setPen(QPen(QColor(70, 50, 36), 2.4, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(foot + QPointF(-0.5, -0.5), foot + QPointF(2.5, -0.5));
            }
        }
        break;
    }
    case Legs::Robe: {
        // One shape from hip to ground covers where the legs would be. Its hem shifts against the
        // stride, which hints at steps underneath.
        QPainterPath robe;
        robe.moveTo(hip + QPointF(-4 * bulk, -2));
        robe.lineTo(QPointF(-7 * bulk - pose.stride, 0));
        robe.quadTo(QPointF(0, 1.5), QPointF(7 * bulk - pose.stride, 0));
        robe.lineTo(hip + QPointF(4 * bulk, -2));
        robe.closeSubpath();
        Filled(p, robe, Shade(cloth, -0.15));
        break;
    }
    case Legs::Smoke: {
        QPainterPath smoke;
        // The smoke narrows to a wisp that ends above the ground, and its lower points sway with
        // the stride.
        smoke.moveTo(hip + QPointF(-4.5 * bulk, -1));
        smoke.quadTo(QPointF(-6 + 2 * pose.stride, -6), QPointF(-2 + 2 * pose.stride, -2));
        smoke.quadTo(QPointF(2, 2), QPointF(1 - pose.stride, -4));
        smoke.quadTo(QPointF(5, -10), hip + QPointF(4.5 * bulk, -1));
        smoke.closeSubpath();
        QColor s = b.bare ? skin : cloth;
        s.setAlpha(255);
        Filled(p, smoke, Shade(s, 0.15));
        break;
    }
    case Legs::Snake: {
        QPainterPath coil;
        // The coil lies on the ground and ends in a raised tip ahead of the body; the tip moves
        // with the stride.
        coil.moveTo(hip + QPointF(-3, 0));
        coil.cubicTo(QPointF(-8, -4), QPointF(-6, 1), QPointF(2, 0));
        coil.cubicTo(QPointF(9, -1), QPointF(12, -5), QPointF(14 + pose.stride * 2, -8));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(40, 70, 30), 6.5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(coil);
        p.setPen(QPen(QColor(100, 160, 70), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(coil);
        break;
    }
    }
    // The same turn about the hip as before, now for everything above the legs. It has to match
    // the first one, or wings and cape would come away from the shoulders.
    p.save();
    p.translate(hip);
    p.rotate(pose.lean);
    p.translate(-hip);
    // The back arm, with the shield.
    const QPointF backShoulder = shoulder + QPointF(-2.2 * bulk, 1);
    // The far arm swings against the near leg: it hangs straight down at a stride of 1 and points
    // 40 degrees ahead at -1.
    const QPointF backHand = Polar(backShoulder, 11, 20 - pose.stride * 20);
    Limb3(p, backShoulder, Polar(backShoulder, 6, 10 - pose.stride * 20), backHand, 2.6 * bulk,
          Shade(b.bare ? skin : body, -0.2));
    // Torso.
    QPainterPath torso;
    // Broader at the shoulders than at the hip. All widths follow the bulk while the heights
    // don't, so a heavy body gets wide but not tall.
    torso.moveTo(hip + QPointF(-4 * bulk, 0.5));
    torso.lineTo(shoulder + QPointF(-5.2 * bulk, 0));
    torso.quadTo(shoulder + QPointF(0, -2.2), shoulder + QPointF(5 * bulk, 0));
    torso.lineTo(hip + QPointF(4 * bulk, 0.5));
    torso.closeSubpath();
    QLinearGradient tg(QPointF(-5 * bulk, 0), QPointF(5 * bulk, 0));
    tg.setColorAt(0, Shade(body, -0.25));
    tg.setColorAt(1, Shade(body, 0.15));
    p.setPen(QPen(NotKey(Shade(body, -0.65)), 0.9));
    p.setBrush(tg);
    p.drawPath(torso);
    if (b.head == Head::Skull && b.bare) {
        // Ribs.
        p.setPen(QPen(QColor(90, 84, 70), 0.8));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(-3.5 * bulk, -27 + i * 2.6), QPointF(3.5 * bulk, -27 + i * 2.6));
    } else if (!b.bare) {
        // A belt.
        p.setPen(QPen(QColor(84, 56, 30), 1.6));
        p.drawLine(hip + QPointF(-4 * bulk, -1.5), hip + QPointF(4 * bulk, -1.5));
    } else if (b.recruit) {
        // A sash of the house's colour across the bare chest.
        p.setPen(QPen(NotKey(Shade(colour, -0.5)), 3.6, Qt::SolidLine, Qt::FlatCap));
        // Two strokes, 3.6 and 2.6 wide, leave a dark edge of half a unit. Flat caps keep the ends
        // of the sash from sticking out beyond the body.
        p.drawLine(shoulder + QPointF(-4 * bulk, 0.5), hip + QPointF(4 * bulk, -1));
        p.setPen(QPen(colour, 2.6, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(shoulder + QPointF(-4 * bulk, 0.5), hip + QPointF(4 * bulk, -1));
    }
    // The shield hangs on the far hand. Seen from the front it is painted here, over the torso but
    // under the head and the near arm. A bow needs both hands, so an archer goes without.
    if (b.shield && b.weapon != Weapon::Bow && !back)
        Shield(p, backHand + QPointF(2, -2), 5.5, cloth);
    // Head.
    const double headR = 4.6;
    DrawHead(p, b.head, shoulder + QPointF(1.5, -5.5), headR, skin, colour, back);
    // The weapon arm in front.
    const QPointF frontShoulder = shoulder + QPointF(2.2 * bulk, 1);
    // An archer's arm stays at 80 degrees in every pose, so the bow is held out in front and not
    // swung.
    const double armAngle = b.weapon == Weapon::Bow ? 80 : pose.swing;
    // The upper arm turns by just 0.6 of the angle, which bends the elbow. A swing of 35 gives 21
    // degrees for the upper arm and 35 for the lower.
    const QPointF elbow = Polar(frontShoulder, 6, armAngle * 0.6);
    const QPointF hand = Polar(elbow, 6, armAngle);
    Limb3(p, frontShoulder, elbow, hand, 2.7 * bulk, b.bare ? Shade(skin, 0.05) : body);
    HeldWeapon(p, b.weapon, hand, armAngle, colour);
    // Seen from behind, the shield is nearer than the body, so it comes last and covers arm and
    // torso.
    if (b.shield && b.weapon != Weapon::Bow && back)
        Shield(p, backHand + QPointF(2, -2), 5.5, cloth);
    if (b.glow) {
        // A faint white haze over the finished figure: an alpha of 50 in the middle, fading to
        // nothing at the edge.
        QRadialGradient g(QPointF(0, -22), 24);
        g.setColorAt(0, QColor(255, 255, 255, 50));
        g.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QPointF(0, -22), 22, 24);
    }
    // Two restores for the two saves, the lean and the bob.
    p.restore();
    p.restore();
}

// A beast on four legs facing right, its feet on the origin line; 40 units is a man's height.
void Quadruped(QPainter& p, const SBody& b, QColor colour, const SPose& pose, bool back) {
    // Everything is built round an ellipse for the trunk: length is half its length, bodyY the
    // height of its middle and bodyH half its thickness. Tail, legs and head are placed from
    // these, so a new beast mostly needs these three numbers.
    const bool horse = b.beast == Beast::Horse;
    const double length = b.beast == Beast::Bear ? 14 : horse ? 15 : b.beast == Beast::Lizard ? 15 : 13;
    const double bodyY = b.beast == Beast::Lizard ? -6 : horse ? -17 : b.beast == Beast::Bear ? -14 : -13;
    const double bodyH = b.beast == Beast::Bear ? 8 : b.beast == Beast::Lizard ? 4 : 6;
    const QColor fur = colour;
    p.save();
    p.translate(0, -pose.bob * 0.5);
    // The sign is turned round: a lean of 10 at the strike tilts the beast 4 degrees the other
    // way, which lifts its front a little.
    p.rotate(-pose.lean * 0.4);
    if (b.wings)
        Wing(p, QPointF(-1, bodyY - bodyH + 1), 20, Shade(fur, 0.1), std::abs(pose.stride),
             b.beast != Beast::Lion);
    // Tail.
    if (b.tail) {
        QPainterPath tail;
        // Starts just inside the rear end of the trunk, which is painted later and hides the join.
        tail.moveTo(-length + 1, bodyY - 1);
        if (b.beast == Beast::Lion && b.wings) { // a scorpion's sting
            tail.cubicTo(QPointF(-length - 10, bodyY - 4), QPointF(-length - 8, bodyY - 18),
                         QPointF(-length + 2, bodyY - 16));
        } else if (b.beast == Beast::Lizard) {
            tail.quadTo(QPointF(-length - 8, bodyY + 2), QPointF(-length - 14, bodyY + 5));
        } else {
            tail.quadTo(QPointF(-length - 6, bodyY - 4 - 3 * pose.stride), QPointF(-length - 7, bodyY + 6));
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(NotKey(Shade(fur, -0.6)), b.beast == Beast::Lizard ? 4.2 : 2.8, Qt::SolidLine,
                      Qt::RoundCap));
        p.drawPath(tail);
        p.setPen(QPen(horse ? Shade(fur, -0.35) : fur, b.beast == Beast::Lizard ? 3.0 : 1.8, Qt::SolidLine,
                      Qt::RoundCap));
        p.drawPath(tail);
    }
    // Far legs, then body, then near legs.
    const double legW = b.beast == Beast::Bear ? 4.2 : horse ? 2.6 : 2.8;
    // Draws one side's front and hind leg. The sign flips between front and hind and again between
    // the sides, so diagonal pairs move together as in a trot: near front goes with far hind.
    auto legs = [&](double side, QColor c) {
        for (double x : {length - 4.0, -length + 4.0}) {
            const double s = pose.stride * side * (x > 0 ? 1 : -1);
            const QPointF top(x, bodyY + bodyH * 0.4), foot(x + 3.5 * s, 0);
            Limb3(p, top, QPointF(x + 1.5 * s + (x > 0 ? 0.8 : -0.8), (bodyY + bodyH) / 2 + 1), foot, legW,
                  c);
            if (horse) {
                // Hooves follow the foot along the ground.
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(50, 40, 34));
                p.drawRect(QRectF(foot.x() - 1.4, -1.6, 2.8, 1.8));
            }
        }
    };
    // The far pair goes under the trunk, in a darker shade; the near pair is drawn after it.
    legs(-1, Shade(fur, -0.25));
    QPainterPath trunk;
    trunk.addEllipse(QPointF(0, bodyY), length, bodyH);
    QLinearGradient g(QPointF(0, bodyY - bodyH), QPointF(0, bodyY + bodyH));
    g.setColorAt(0, Shade(fur, 0.2));
    g.setColorAt(1, Shade(fur, -0.3));
    p.setPen(QPen(NotKey(Shade(fur, -0.65)), 0.9));
    p.setBrush(g);
    p.drawPath(trunk);
    if (b.beast == Beast::Armadillo) {
        p.setPen(QPen(Shade(fur, -0.5), 0.8));
        // Seven bands across the shell, a little closer together at the belly than on the back.
        for (int i = -3; i <= 3; ++i)
            p.drawLine(QPointF(i * 3.5, bodyY - bodyH + 0.8), QPointF(i * 3.2, bodyY + bodyH - 0.8));
    }
    legs(1, fur);
    // Neck and head at the front.
    const QPointF neckBase(length - 3, bodyY - bodyH * 0.4);
    // How far the head is carried above the middle of the trunk: high for a horse, almost level
    // for a lizard.
    const double headUp = horse ? 13 : b.beast == Beast::Lizard ? 1 : 6;
    const QPointF headC(length + (horse ? 5 : 5), bodyY - headUp);
    if (horse || b.beast == Beast::Sphinx)
        Limb(p, neckBase, headC, horse ? 6 : 5, fur);
    switch (b.beast) {
    case Beast::Sphinx: {
        // The sphinx borrows a human head from DrawHead, with a skin of its own whatever the row's
        // colour is.
        DrawHead(p, Head::Plain, headC + QPointF(0, -2), 4.2, QColor(226, 190, 140), colour, back);
        // A striped head-cloth.
        QPainterPath cloth;
        cloth.moveTo(headC + QPointF(-4, -5));
        cloth.lineTo(headC + QPointF(3, -6));
        cloth.lineTo(headC + QPointF(-6, 5));
        cloth.closeSubpath();
        Filled(p, cloth, QColor(60, 90, 180), 0.6);
        break;
    }
    case Beast::Eagle: {
        QPainterPath h;
        h.addEllipse(headC, 4.2, 3.8);
        // The head is white and the beak yellow for every colour; the row's colour shows on the
        // body.
        Filled(p, h, QColor(240, 236, 226));
        QPainterPath beak;
        beak.moveTo(headC + QPointF(3, -1.5));
        beak.quadTo(headC + QPointF(9, -1), headC + QPointF(6, 3));
        beak.lineTo(headC + QPointF(3, 1.5));
        beak.closeSubpath();
        Filled(p, beak, QColor(240, 190, 40), 0.6);
        if (!back) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(30, 24, 20));
            p.drawEllipse(headC + QPointF(1.5, -1), 0.9, 0.9);
        }
        break;
    }
    default: {
        const double snout = horse                      ? 6.5
                             : b.beast == Beast::Wolf   ? 6
                             : b.beast == Beast::Lizard ? 6
                             : b.beast == Beast::Boar   ? 5
                                                        : 4;
        QPainterPath h;
        h.addEllipse(headC, horse ? 3.6 : 4.2, horse ? 3.4 : 3.6);
        QPainterPath muzzle;
        muzzle.moveTo(headC + QPointF(1, -2.5));
        muzzle.lineTo(headC + QPointF(snout, horse ? 0.5 : -0.5));
        muzzle.lineTo(headC + QPointF(snout, horse ? 3.5 : 2.2));
        muzzle.lineTo(headC + QPointF(0, 3.2));
        muzzle.closeSubpath();
        // Head and muzzle are united before painting, so no line separates them.
        Filled(p, h.united(muzzle), fur);
        if (b.beast == Beast::Wolf || b.beast == Beast::Cat || horse) {
            QPainterPath ear;
            ear.moveTo(headC + QPointF(-2.5, -2.2));
            ear.lineTo(headC + QPointF(-1.5, -7));
            ear.lineTo(headC + QPointF(0.8, -2.8));
            ear.closeSubpath();
            Filled(p, ear, fur, 0.6);
        }
        if (b.beast == Beast::Lion) {
            QPainterPath mane;
            mane.addEllipse(headC + QPointF(-1.5, 0), 5.8, 6.4);
            // The head is cut out of the mane, so the mane can be painted after it as a ring and
            // still leave the face free.
            Filled(p, mane.subtracted(h.united(muzzle)), QColor(170, 100, 40), 0.6);
        }
        if (horse) {
            // The mane along the neck.
            p.setPen(QPen(Shade(fur, -0.5), 2.4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(neckBase + QPointF(-2, -3), headC + QPointF(-2.5, -2.5));
        }
        if (b.horn) {
            const QColor horn = horse ? QColor(255, 230, 120) : QColor(236, 230, 210);
            // The horn on a horse rises 8.5 units from the brow, on other beasts 2.5.
            p.setPen(QPen(horn, 1.4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(headC + QPointF(1.5, -2.5), headC + QPointF(horse ? 6 : 4, horse ? -11 : -5));
        }
        if (!back) {
            p.setPen(Qt::NoPen);
            p.setBrush(b.beast == Beast::Wolf ? QColor(255, 200, 40) : QColor(28, 22, 18));
            p.drawEllipse(headC + QPointF(1.2, -1.0), 0.9, 0.9);
        }
        if (pose.strike && !horse) {
            // Two teeth appear under the snout in the frame of the strike; a horse doesn't bite.
            p.setPen(QPen(QColor(255, 255, 255), 0.8));
            p.drawLine(headC + QPointF(snout - 1, 2), headC + QPointF(snout - 1, 3.5));
            p.drawLine(headC + QPointF(snout - 3, 2), headC + QPointF(snout - 3, 3.5));
        }
        break;
    }
    }
    p.restore();
}

void Dragon(QPainter& p, QColor colour, const SPose& pose, bool back) {
    // Tail, far wing, body, legs, neck and horned head; fire at the strike.
    QPainterPath tail;
    // The order is tail, far wing, far legs, body, near legs, neck, head and near wing. The neck
    // is stroked after the body, so it must start inside it to look joined.
    tail.moveTo(-10, -12);
    tail.cubicTo(QPointF(-22, -8), QPointF(-24, 0), QPointF(-30, -4 - 2 * pose.stride));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(NotKey(Shade(colour, -0.6)), 5.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(tail);
    p.setPen(QPen(colour, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(tail);
    // The far wing is darker and a little smaller than the near one, which gives some depth.
    Wing(p, QPointF(-2, -20), 24, Shade(colour, -0.2), std::abs(pose.stride), false);
    for (double x : {7.0, -7.0}) {
        // Same rhythm as the other beasts, with the opposite sign for the near pair below, so
        // diagonal legs go together.
        const double s = pose.stride * (x > 0 ? 1 : -1);
        Limb3(p, QPointF(x, -12), QPointF(x + 2 * s + 1.5, -6), QPointF(x + 3.5 * s, 0), 3.6,
              Shade(colour, -0.3));
    }
    QPainterPath body;
    body.addEllipse(QPointF(0, -14), 13, 7.5);
    QLinearGradient g(QPointF(0, -21), QPointF(0, -7));
    g.setColorAt(0, Shade(colour, 0.2));
    g.setColorAt(1, Shade(colour, -0.3));
    p.setPen(QPen(NotKey(Shade(colour, -0.65)), 0.9));
    p.setBrush(g);
    p.drawPath(body);
    // Belly plates.
    p.setPen(QPen(Shade(colour, 0.45), 1.4));
    // The lower part of an ellipse, from 200 to 340 degrees, as a paler line along the belly.
    p.drawArc(QRectF(-10, -18, 20, 10), 200 * 16, 140 * 16);
    for (double x : {9.0, -5.0}) {
        const double s = -pose.stride * (x > 0 ? 1 : -1);
        Limb3(p, QPointF(x, -11), QPointF(x + 2 * s + 1.5, -5), QPointF(x + 3.5 * s, 0), 3.8, colour);
    }
    // Neck, jaws, horns, eye and fire are all placed from this point; moving it moves the whole
    // head.
    const QPointF head(19, -31);
    QPainterPath neck;
    neck.moveTo(9, -16);
    neck.quadTo(QPointF(18, -20), head);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(NotKey(Shade(colour, -0.6)), 6.4, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(neck);
    p.setPen(QPen(colour, 5.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(neck);
    QPainterPath h;
    h.moveTo(head + QPointF(-3, -3));
    h.lineTo(head + QPointF(8, -1));
    h.lineTo(head + QPointF(8, 2.2));
    h.lineTo(head + QPointF(-2, 3));
    h.closeSubpath();
    Filled(p, h, colour);
    p.setPen(QPen(QColor(236, 226, 200), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(head + QPointF(-2, -2.5), head + QPointF(-6, -8));
    p.drawLine(head + QPointF(0, -2.5), head + QPointF(-2, -8));
    if (!back) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 220, 40));
        p.drawEllipse(head + QPointF(2, -0.6), 1.0, 1.0);
    }
    // Painted after body and neck, because this wing is on the viewer's side. The added 0.2 holds
    // it higher than the far one.
    Wing(p, QPointF(1, -19), 26, colour, std::abs(pose.stride) + 0.2, false);
    if (pose.strike) {
        // The fire leaves the mouth at x = 27 and reaches 45, far outside the body. Reach records
        // this pose too, so DrawFigure makes a dragon small enough for its fire wherever a room is
        // given.
        QLinearGradient f(head + QPointF(8, 0), head + QPointF(26, 6));
        f.setColorAt(0, QColor(255, 240, 140));
        f.setColorAt(1, QColor(255, 90, 20));
        QPainterPath fire;
        fire.moveTo(head + QPointF(8, 0.5));
        fire.quadTo(head + QPointF(18, -5), head + QPointF(26, 2));
        fire.quadTo(head + QPointF(18, 10), head + QPointF(8, 2));
        p.setPen(Qt::NoPen);
        p.setBrush(f);
        p.drawPath(fire);
    }
}

void Serpent(QPainter& p, QColor colour, const SPose& pose, bool back) {
    // Coils on the ground, the body rising in an S to a hooded head.
    const double sway = 2 * pose.stride;
    // The lower coil stays put, and sway and strike move just the upper curves. At a strike the
    // end of the neck shoots 8 units forward.
    QPainterPath body;
    body.moveTo(-16, -2);
    body.cubicTo(QPointF(-8, 2), QPointF(4, 2), QPointF(6, -6));
    body.cubicTo(QPointF(8, -14), QPointF(-4 + sway, -16), QPointF(-2 + sway, -24));
    body.cubicTo(QPointF(0 + sway, -30), QPointF(6 + sway + (pose.strike ? 6 : 0), -34),
                 QPointF(10 + sway + (pose.strike ? 8 : 0), -32));
    p.setBrush(Qt::NoBrush);
    // The same path is stroked three times: a dark edge, the body, and a dotted pale line for the
    // pattern on the back.
    p.setPen(QPen(NotKey(Shade(colour, -0.6)), 7.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(body);
    p.setPen(QPen(colour, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(body);
    p.setPen(QPen(Shade(colour, 0.45), 1.6, Qt::DotLine, Qt::RoundCap));
    p.drawPath(body);
    // Must move by the same sway and strike as the end of the path above, or the head would come
    // off the neck.
    const QPointF head(11 + sway + (pose.strike ? 8 : 0), -32);
    QPainterPath hood;
    hood.addEllipse(head + QPointF(-2, 1), 4.5, 6);
    Filled(p, hood, Shade(colour, -0.15));
    QPainterPath h;
    h.addEllipse(head + QPointF(1.5, 0), 4, 2.8);
    Filled(p, h, colour);
    if (!back) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 230, 40));
        p.drawEllipse(head + QPointF(2.5, -0.8), 0.9, 0.9);
        // The tongue; like the eye it isn't seen from behind.
        p.setPen(QPen(QColor(220, 30, 40), 0.8));
        p.drawLine(head + QPointF(5.5, 0.5), head + QPointF(8, 1.5));
    }
}

void Bird(QPainter& p, const SBody& b, QColor colour, const SPose& pose, bool back) {
    // Leg length is the one difference between the two birds, and body, wing and head all hang
    // from it: the body's middle lies 16 above the ground for a bird and 24 for a strider, before
    // scaling.
    const bool strider = b.size > 1.2;
    const double legLen = strider ? 18 : 10;
    for (int side : {-1, 1}) {
        const double s = pose.stride * side;
        Limb3(p, QPointF(0, -legLen), QPointF(2 + 2 * s, -legLen * 0.5), QPointF(3 * s + 1, 0), 1.3,
              side < 0 ? QColor(180, 130, 40) : QColor(220, 170, 60));
    }
    QPainterPath body;
    body.addEllipse(QPointF(0, -legLen - 6), 9, 7);
    Filled(p, body, colour);
    QPainterPath wing;
    wing.moveTo(-6, -legLen - 9);
    wing.quadTo(QPointF(4, -legLen - 10), QPointF(2, -legLen - 3));
    wing.quadTo(QPointF(-6, -legLen - 1), QPointF(-11, -legLen - 4));
    wing.closeSubpath();
    Filled(p, wing, Shade(colour, -0.25));
    // At the strike the head darts 3 units ahead; the neck is drawn to this point and follows by
    // itself.
    const QPointF head(8 + (pose.strike ? 3 : 0), -legLen - 17);
    Limb(p, QPointF(5, -legLen - 9), head, 3.6, colour);
    QPainterPath h;
    h.addEllipse(head, 3.6, 3.2);
    Filled(p, h, Shade(colour, 0.1));
    QPainterPath beak;
    beak.moveTo(head + QPointF(2.5, -1.5));
    beak.lineTo(head + QPointF(9, 0.5));
    beak.lineTo(head + QPointF(2.5, 1.6));
    beak.closeSubpath();
    Filled(p, beak, QColor(240, 180, 40), 0.6);
    if (!back) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 18, 16));
        p.drawEllipse(head + QPointF(1, -0.8), 0.8, 0.8);
    }
}

void Blob(QPainter& p, const SBody& b, QColor colour, const SPose& pose, bool back, bool maw) {
    // Widths at the ground are multiplied and heights divided by this, so the body seems to keep
    // its volume. At a stride of 1 it is 1.08: the base widens from 14 to 15.1 and the top sinks
    // from 24 to 22.2.
    const double squash = 1 + 0.08 * pose.stride;
    QPainterPath body;
    body.moveTo(-14 * squash, 0);
    body.cubicTo(QPointF(-16, -14 / squash), QPointF(-8, -26 / squash), QPointF(0, -24 / squash));
    body.cubicTo(QPointF(10, -26 / squash), QPointF(17, -14 / squash), QPointF(14 * squash, 0));
    body.quadTo(QPointF(0, 2), QPointF(-14 * squash, 0));
    QRadialGradient g(QPointF(-4, -16), 22);
    g.setColorAt(0, Shade(colour, 0.25));
    g.setColorAt(1, Shade(colour, -0.4));
    p.setPen(QPen(NotKey(Shade(colour, -0.65)), 1.0));
    p.setBrush(g);
    p.drawPath(body);
    // Tentacles reaching forward.
    for (int i = 0; i < 3; ++i) {
        QPainterPath t;
        // Three roots, each 2 units further forward and 5 higher than the last; at the strike the
        // tips reach 6 units further.
        const QPointF root(8 + i * 2, -4 - i * 5);
        t.moveTo(root);
        t.quadTo(root + QPointF(8, -4 + 3 * pose.stride), root + QPointF(12 + (pose.strike ? 6 : 0), 2 - i));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(NotKey(Shade(colour, -0.55)), 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(t);
        p.setPen(QPen(Shade(colour, 0.1), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(t);
    }
    if (!back) {
        if (maw) {
            QPainterPath m;
            // The mouth opens from a half height of 4 to 6 at the strike. The teeth don't move
            // with it.
            m.addEllipse(QPointF(4, -11), 7, pose.strike ? 6 : 4);
            Filled(p, m, QColor(90, 20, 30));
            p.setPen(QPen(QColor(250, 246, 230), 1.0));
            for (int i = -2; i <= 2; ++i) {
                p.drawLine(QPointF(4 + i * 2.6, -15 + std::abs(i) * 0.6), QPointF(4 + i * 2.6, -12.5));
                p.drawLine(QPointF(4 + i * 2.6, -7 - std::abs(i) * 0.6), QPointF(4 + i * 2.6, -9.5));
            }
        }
        p.setPen(Qt::NoPen);
        // Three eyes at fixed places, each a yellow disc with the pupil shifted forward, so the
        // thing looks ahead.
        for (const QPointF e : {QPointF(2, -19), QPointF(8, -17), QPointF(-4, -16)}) {
            p.setBrush(QColor(250, 240, 120));
            p.drawEllipse(e, 1.8, 1.8);
            p.setBrush(QColor(20, 16, 12));
            p.drawEllipse(e + QPointF(0.5, 0), 0.8, 0.8);
        }
    }
    (void)b;
}

void Orb(QPainter& p, QColor colour, const SPose& pose) {
    // The orb floats, so walking moves it up and down instead of along: the middle lies at -21.5
    // at a stride of 1 and at about -18.5 at -1.
    const QPointF c(0, -20 - 2 * pose.bob - 1.5 * pose.stride);
    QRadialGradient halo(c, 18);
    // The halo is painted first and fades to full transparency at its rim, so only the ball has an
    // edge.
    halo.setColorAt(0, Shade(colour, 0.5));
    halo.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(c, 18, 18);
    QRadialGradient g(c - QPointF(3, 3), 11);
    g.setColorAt(0, QColor(255, 255, 240));
    g.setColorAt(0.5, Shade(colour, 0.3));
    g.setColorAt(1, Shade(colour, -0.3));
    p.setBrush(g);
    p.setPen(QPen(Shade(colour, -0.5), 0.8));
    p.drawEllipse(c, 10, 10);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 240, 170), 1.2));
    p.drawEllipse(c, 15, 4);
    // Its shadow on the ground.
    p.setPen(Qt::NoPen);
    // Placed on the ground and not at c, so the shadow stays still while the orb bobs, which makes
    // the height readable.
    p.setBrush(QColor(20, 20, 24));
    p.drawEllipse(QPointF(0, -1), 8, 2);
}

void Flytrap(QPainter& p, QColor colour, const SPose& pose, bool back) {
    // How far the jaws gape, in parts of 35 degrees for each half. Walking moves it between 0.2
    // and 0.6; at the strike 0.9 gives 31.5 degrees each, 63 in all.
    const double open = pose.strike ? 0.9 : 0.4 + 0.2 * pose.stride;
    QPainterPath stem;
    stem.moveTo(0, 0);
    stem.cubicTo(QPointF(-5, -10), QPointF(5, -18), QPointF(2, -26));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(30, 70, 30), 4.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(stem);
    p.setPen(QPen(QColor(80, 150, 60), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(stem);
    // One leaf to each side, mirrored by the sign.
    for (int side : {-1, 1}) {
        QPainterPath leaf;
        leaf.moveTo(0, -4);
        leaf.quadTo(QPointF(side * 9, -12), QPointF(side * 12, -6));
        leaf.quadTo(QPointF(side * 6, -3), QPointF(0, -4));
        Filled(p, leaf, QColor(70, 140, 50), 0.6);
    }
    const QPointF jaw(4, -28);
    for (int side : {-1, 1}) {
        // Each half is turned about the hinge by its own sign, so the upper one goes up and the
        // lower one down. The restore is needed before the other half is turned.
        p.save();
        p.translate(jaw);
        p.rotate(side * open * 35);
        QPainterPath half;
        half.moveTo(0, 0);
        half.quadTo(QPointF(6, side * 8), QPointF(14, side * 1));
        half.lineTo(0, 0);
        Filled(p, half, side < 0 ? colour : Shade(colour, -0.2));
        p.setPen(QPen(QColor(250, 250, 230), 0.8));
        for (int i = 1; i <= 4; ++i)
            p.drawLine(QPointF(i * 3, side * 1.4), QPointF(i * 3 + 0.5, -side * 1.2));
        p.restore();
    }
    (void)back;
}

// Small legs step under a fixed stalk. The arm's hand rises by 5 units at the strike, and the cap
// is drawn last of the body, over the stalk's top. Spots and eye come after it.
void Mushroom(QPainter& p, QColor colour, const SPose& pose, bool back) {
    for (int side : {-1, 1})
        Limb(p, QPointF(side * 2, -5), QPointF(side * 2 + pose.stride * side * 2, 0), 2.0,
             QColor(230, 220, 196));
    QPainterPath stalk;
    stalk.addRoundedRect(QRectF(-4, -16, 8, 12), 3, 3);
    Filled(p, stalk, QColor(236, 226, 204));
    Limb(p, QPointF(3, -11), QPointF(8, -8 - (pose.strike ? 5 : 0)), 1.6, QColor(230, 220, 196));
    QPainterPath cap;
    cap.moveTo(-11, -14);
    cap.quadTo(QPointF(-10, -28), QPointF(0, -28));
    cap.quadTo(QPointF(10, -28), QPointF(11, -14));
    cap.closeSubpath();
    Filled(p, cap, colour);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 250, 236));
    for (const QPointF d : {QPointF(-5, -22), QPointF(3, -24), QPointF(6, -18), QPointF(-1, -17)})
        p.drawEllipse(d, 1.6, 1.4);
    if (!back) {
        p.setBrush(QColor(30, 24, 20));
        p.drawEllipse(QPointF(2.5, -11), 0.8, 0.9);
    }
}

void Blade(QPainter& p, QColor colour, const SPose& pose) {
    // Hovers at least 4 units above the ground and rises a little more with the bob.
    const double lift = 4 + 2 * pose.bob;
    p.save();
    p.translate(0, -lift);
    // The blade tilts about its lower end, swaying round 15 degrees and tipping to 60 at the
    // strike.
    p.rotate(pose.strike ? 60 : 15 + 6 * pose.stride);
    QRadialGradient glow(QPointF(0, -16), 18);
    glow.setColorAt(0, Shade(colour, 0.4));
    glow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(0, -16), 10, 20);
    DrawSword(p, QRectF(-18, -38, 36, 36), QColor(236, 240, 250));
    p.restore();
    // The restore comes first, so the shadow neither tilts nor rises with the sword.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 24));
    p.drawEllipse(QPointF(0, -1), 5, 1.5);
}

void Centaur(QPainter& p, const SBody& b, QColor colour, const SPose& pose, bool back) {
    // Builds two temporary bodies and hands them to the painters for beasts and people, instead of
    // drawing anything itself.
    SBody horse;
    horse.plan = Plan::Quadruped;
    horse.beast = Beast::Horse;
    horse.tail = true;
    // The horse's body without its neck and head: a torso stands where the neck would be.
    p.save();
    p.translate(-4, 0);
    {
        SBody body = horse;
        // Passing true for back leaves out the horse's eye, whichever way the centaur faces. The
        // brown is fixed; the row's colour goes to the rider's tunic.
        Quadruped(p, body, QColor(150, 100, 60), pose, true);
    }
    p.restore();
    p.save();
    // Puts the rider's origin over the forequarters. It is drawn after the horse, so the robe's
    // hem covers the join.
    p.translate(11, -14);
    SBody rider;
    rider.head = Head::Plain;
    rider.legs = Legs::Robe;
    rider.weapon = Weapon::Bow;
    rider.skin = b.skin;
    rider.bare = false;
    rider.cloth = colour;
    SPose still = pose;
    // The horse does the walking. With no stride of its own, the rider's hem and far arm stay
    // still, while the lean and bob of the pose remain.
    still.stride = 0;
    p.scale(0.85, 0.85);
    Humanoid(p, rider, colour, still, back);
    p.restore();
}

void DrawOne(QPainter& p, const SBody& b, QColor colour, const SPose& pose, bool back) {
    // One painter for each plan. Painters get only what they use, so a field that is new in SBody
    // may need passing on here.
    switch (b.plan) {
    case Plan::Humanoid:
        Humanoid(p, b, colour, pose, back);
        break;
    case Plan::Quadruped:
        Quadruped(p, b, colour, pose, back);
        break;
    case Plan::Dragon:
        Dragon(p, colour, pose, back);
        break;
    case Plan::Serpent:
        Serpent(p, colour, pose, back);
        break;
    case Plan::Bird:
        Bird(p, b, colour, pose, back);
        break;
    case Plan::Blob:
        // There is no flag for the mouth: sizes up to 1.0 have it. This ties the look to the sizes
        // in the catalogue.
        Blob(p, b, colour, pose, back, b.size <= 1.0);
        break;
    case Plan::Orb:
        Orb(p, colour, pose);
        break;
    case Plan::Flytrap:
        Flytrap(p, colour, pose, back);
        break;
    case Plan::Mushroom:
        Mushroom(p, colour, pose, back);
        break;
    case Plan::Blade:
        Blade(p, colour, pose);
        break;
    case Plan::Centaur:
        Centaur(p, b, colour, pose, back);
        break;
    }
}

const SBody* Find(const std::string& name) {
    // Lowers a copy, so the lookup ignores case. The lambda takes an unsigned char because tolower
    // mustn't be given a negative value.
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const auto it = Catalogue().find(lower);
    // Null for an unknown name; otherwise the pointer leads into the static catalogue, and the
    // caller must not free it.
    return it == Catalogue().end() ? nullptr : &it->second;
}

bool FailFigure(std::string* error, const std::string& text) {
    // Its result is always false, so a caller can fill in the message and fail with a single
    // return. A null error is allowed.
    if (error)
        *error = text;
    return false;
}

// A small shadow under a figure, so it stands on the square.
void GroundShadow(QPainter& p, QPointF foot, double width) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(24, 28, 20, 150));
    // Half transparent, so the ground beneath still shows; the ellipse is flat, 24 wide giving a
    // half height of about 3.4.
    p.drawEllipse(foot, width / 2, width / 7);
    p.restore();
}

} // namespace

bool IsBody(const std::string& name) {
    return Find(name) != nullptr;
}

// Collected once from the map, so the names come in sorted order and in lower case.
const std::vector<std::string>& BodyNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [name, body] : Catalogue())
            n.push_back(name);
        return n;
    }();
    return names;
}

namespace {

// A band: the others a little behind, to either side (in units of a man 40 tall).
const QPointF kBandPlaces[] = {{0, 0}, {-10, -3}, {10, -4}};

void DrawBand(QPainter& p, const SBody& b, QColor colour, double k, const std::string& action, int frame,
              bool back) {
    // Counts down, so the leader at place 0 is painted last and stands in front. The limit of 3
    // matches the number of places.
    for (int i = std::min(std::max(1, b.count), 3) - 1; i >= 0; --i) {
        p.save();
        // The place is scaled by k here because the scale itself is set one line later; that keeps
        // the spacing in step with the figures' size.
        p.translate(kBandPlaces[i] * k);
        p.scale(k, k);
        // Each companion is one frame ahead of the one before it, so a band doesn't march in
        // lockstep, and a slightly darker shade sets them back.
        DrawOne(p, b, i == 0 ? colour : Shade(colour, -0.12), PoseOf(action, (frame + i) % 4), back);
        p.restore();
    }
}

// Where a body reaches in any of its poses, in units, from its foot: recorded once per body.
QRectF Reach(const std::string& name, const SBody& b) {
    // Guards the map below against calls from several threads. It isn't held while recording, so
    // two threads may measure the same body at once; they get the same result and the second store
    // changes nothing.
    static std::mutex lock;
    static std::map<std::string, QRectF> known;
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (const auto it = known.find(name); it != known.end())
            return it->second;
    }
    // QPicture records the drawing commands without any pixels, and its bounding rectangle then
    // covers everything that was drawn.
    QPicture picture;
    QPainter p(&picture);
    for (const char* action : {"walk", "attack", "stand"})
        for (int frame = 0; frame < 4; ++frame)
            DrawBand(p, b, QColor(128, 128, 128), 1.0, action, frame, false);
    p.end();
    // One box for all frames of walk, attack and stand together. Because every frame is scaled by
    // the same box, a figure keeps its size through a strip, even when one pose reaches much
    // further.
    const QRectF reach = picture.boundingRect();
    const std::lock_guard<std::mutex> guard(lock);
    known[name] = reach;
    return reach;
}

} // namespace

void DrawFigure(QPainter& p, const std::string& body, QColor colour, QPointF foot, double pixelsTall,
                const std::string& action, int frame, bool back, QSizeF room) {
    // An unknown name draws nothing and reports nothing; callers that need an error check the name
    // themselves.
    const SBody* b = Find(body);
    if (!b)
        return;
    // Pixels for one unit. A single man at 40 pixels gets 1.0 and a dragon 1.5; a band is drawn at
    // 0.78 so that its members fit side by side.
    double k = pixelsTall / 40.0 * b->size * (b->count > 1 ? 0.78 : 1.0);
    if (b->plan == Plan::Quadruped || b->plan == Plan::Centaur)
        k *= 1.25;
    // A default QSizeF is invalid, which turns the limits off.
    if (room.isValid()) {
        // Large kinds are drawn smaller: every pose stays within the room, and little of it below the foot.
        const QRectF reach = Reach(body, *b);
        // The foot stays in the middle of the room, so the longer side counts for both. With a
        // reach of 45 ahead and a room 60 wide, k is held to 30 / 45 = 0.67. The 1.0 prevents a
        // division by zero.
        const double half = std::max({1.0, -reach.left(), reach.right()});
        k = std::min({k, room.width() / 2 / half, room.height() / std::max(1.0, -reach.top())});
        if (reach.bottom() > 2)
            k = std::min(k, 8.0 / reach.bottom());
    }
    p.save();
    Smooth(p);
    p.translate(foot);
    DrawBand(p, *b, colour, k, action, frame, back);
    p.restore();
}

// Every name is checked before out is assigned, so a refused call leaves the image alone. Frames
// follow each other from left to right.
bool FigureStrip(int width, int height, const std::string& body, const std::string& action,
                 const std::string& view, QColor colour, QImage& out, std::string* error) {
    if (!IsBody(body))
        return FailFigure(error, "no figure named \"" + body + "\"");
    if (action != "walk" && action != "attack")
        return FailFigure(error, "a strip walks or attacks, not \"" + action + "\"");
    if (view != "up" && view != "down")
        return FailFigure(error, "a strip faces up or down, not \"" + view + "\"");
    // Cells are square, so the proportions decide how many frames there are: 256 by 64 gives four.
    // At least one is drawn, and the inner max avoids a division by zero.
    const int cell = height;
    const int frames = std::max(1, width / std::max(1, cell));
    out = NewPicture(width, height);
    QPainter p(&out);
    for (int f = 0; f < frames; ++f) {
        // Every frame gets an image of its own, whose edges cut off anything that would reach into
        // the next cell.
        QImage frame = NewPicture(cell, height);
        QPainter q(&frame);
        Smooth(q);
        // The square's middle lies 20 rows above the picture's foot; the pips are drawn 15 rows up.
        const QPointF foot(cell / 2.0, height - 22.0);
        GroundShadow(q, foot, 24);
        DrawFigure(q, body, colour, foot, height * 0.62, action, f, view == "up",
                   QSizeF(cell - 4, foot.y() - 2));
        // The painter has to finish with the frame before CleanKey changes its pixels. The shadow
        // and soft edges can leave very dark pixels, which become the key here.
        q.end();
        CleanKey(frame);
        p.drawImage(f * cell, 0, frame);
    }
    return true;
}

bool FigureTile(int width, int height, const std::string& body, const std::string& state, QColor colour,
                QImage& out, std::string* error) {
    // The entry is needed here and not just its existence, since recruits and monsters are placed
    // differently.
    const SBody* b = Find(body);
    if (!b)
        return FailFigure(error, "no figure named \"" + body + "\"");
    // On the key: the tile's frame shows round the figure, and a recruit's weapon mark drawn before it at the
    // top left stays in sight.
    out = NewPicture(width, height);
    QPainter p(&out);
    Smooth(p);
    // A recruit's weapon mark is laid at the top left: the recruit stands right of it; a monster has none.
    const QPointF foot(width * (b->recruit ? 0.62 : 0.5), height - 3);
    DrawFigure(p, body, colour, foot, height * 0.88, "stand", 0, false,
               QSizeF(b->recruit ? width * 0.7 : width - 4, height - 5));
    // Any state other than great shows the bandage and one wound; worse adds three more. The marks
    // lie at fixed parts of the tile's height and don't follow the size of the nation.
    if (b->recruit && state != "great") {
        // Wounds: a bandage round the head, blood; more of it when worse.
        p.setPen(QPen(QColor(240, 236, 224), 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(foot.x() - 7, height * 0.16), QPointF(foot.x() + 7, height * 0.2));
        p.setPen(QPen(QColor(200, 20, 20), 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(foot.x() - 2, height * 0.45), QPointF(foot.x() + 5, height * 0.53));
        if (state == "worse") {
            p.drawLine(QPointF(foot.x() - 8, height * 0.55), QPointF(foot.x() - 2, height * 0.62));
            p.drawLine(QPointF(foot.x() + 4, height * 0.72), QPointF(foot.x() + 9, height * 0.66));
            p.drawLine(QPointF(foot.x() - 3, height * 0.3), QPointF(foot.x() + 3, height * 0.36));
        }
    }
    // Ends the painter, so the pixels can be worked on directly.
    p.end();
    CleanKey(out);
    return true;
}

// Draws head and shoulders into a box of the caller's picture. An unknown name draws nothing.
void DrawBust(QPainter& p, const std::string& body, QColor cloth, const QRectF& box) {
    const SBody* b = Find(body);
    if (!b)
        return;
    // Unarmed, in a tunic of the colour: the head a little above the middle of the box.
    SBody bust = *b;
    bust.weapon = Weapon::None;
    bust.shield = false;
    bust.cloth = cloth;
    bust.bare = false;
    p.save();
    Smooth(p);
    // Drawn whole but shown only within the box, which is what cuts the figure off at the chest.
    p.setClipRect(box);
    // The box shows 20 of the figure's 40 units, so the head comes out large. The body's own size
    // isn't used, so all nations fill the box alike.
    const double k = box.height() / 20.0;
    // The head's centre lies 35.5 units above the foot, so this shift puts it at 0.42 of the box's
    // height. In a box 40 high k is 2 and the head's centre comes 16.8 below the top.
    p.translate(box.center().x() - 2 * k / 2.5, box.top() + box.height() * 0.42 + 35.5 * k);
    p.scale(k, k);
    Humanoid(p, bust, cloth, PoseOf("stand", 0), false);
    p.restore();
}

// colour goes to the panel behind; the tunic is the same plain brown for every nation.
bool FigureMug(int width, int height, const std::string& nation, QColor colour, QImage& out,
               std::string* error) {
    if (!Find(nation))
        return FailFigure(error, "no figure named \"" + nation + "\"");
    out = NewPicture(width, height, colour);
    QPainter p(&out);
    Smooth(p);
    Panel(p, QRectF(0, 0, width, height), colour, 41);
    // A novice, not yet trained: head and shoulders in a plain tunic.
    DrawBust(p, nation, QColor(150, 130, 100), QRectF(2, 2, width - 4, height - 4));
    return true;
}

bool FigurePortrait(int width, int height, const std::string& nation, QColor colour, QImage& out,
                    std::string* error) {
    const SBody* b = Find(nation);
    if (!b)
        return FailFigure(error, "no figure named \"" + nation + "\"");
    // The nation's first letter is raised for HousePosition, so dwarf is looked up as Dwarf.
    // Taking nation[0] needs a name that isn't empty, which Find has ensured, as the catalogue has
    // no empty key. Position 0 falls back on the colour passed in.
    const int house =
        HousePosition(std::string(1, static_cast<char>(std::toupper(nation[0]))) + nation.substr(1));
    const QColor hc = house ? HouseColour(house) : colour;
    out = NewPicture(width, height, colour);
    QPainter p(&out);
    Smooth(p);
    QLinearGradient bg(QPointF(0, 0), QPointF(0, height));
    bg.setColorAt(0, Shade(hc, -0.2));
    bg.setColorAt(1, Shade(hc, -0.7));
    p.fillRect(QRectF(0, 0, width, height), bg);
    p.save();
    // About 34 units fill the height, with the head's centre at 30 percent, so the picture reaches
    // from above the head to the thighs. As in the bust, the size of the nation has no effect.
    const double k = height / 34.0;
    p.translate(width / 2.0 - 4, height * 0.3 + 35.5 * k);
    p.scale(k, k);
    // The entry is used as it stands, with its weapon and shield, unlike the bust.
    Humanoid(p, *b, hc, PoseOf("stand", 0), false);
    p.restore();
    p.setPen(QPen(Shade(hc, 0.4), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, width - 2, height - 2));
    return true;
}

bool RecruitHelp(int width, int height, const std::string& nation, QColor colour, QImage& out,
                 std::string* error) {
    const SBody* b = Find(nation);
    if (!b)
        return FailFigure(error, "no figure named \"" + nation + "\"");
    // The same lookup as for the portrait: the house's colour if the nation has a position, the
    // given colour if not.
    const int house =
        HousePosition(std::string(1, static_cast<char>(std::toupper(nation[0]))) + nation.substr(1));
    const QColor hc = house ? HouseColour(house) : colour;
    out = NewPicture(width, height, colour);
    QPainter p(&out);
    Smooth(p);
    Panel(p, QRectF(0, 0, width, height), Shade(hc, -0.45), 53);
    // Upper half with margins: in a picture 300 high it runs from 12 to 144, and the quiet field
    // below from 156 to 288.
    const QRectF view(12, 12, width - 24, height / 2.0 - 18);
    QLinearGradient sky(view.topLeft(), view.bottomLeft());
    sky.setColorAt(0, QColor(90, 130, 190));
    sky.setColorAt(0.7, QColor(190, 210, 226));
    sky.setColorAt(0.71, QColor(96, 140, 70));
    sky.setColorAt(1, QColor(70, 110, 50));
    p.fillRect(view, sky);
    p.save();
    // The clip keeps raised weapons and wings inside the scene.
    p.setClipRect(view);
    // The swordsman in front, the archer behind.
    SBody archer = *b;
    // Copies again, so that the weapon can be exchanged without changing the catalogue.
    archer.weapon = Weapon::Bow;
    archer.shield = false;
    p.save();
    // The archer's foot is 16 pixels higher than the swordsman's and the scale smaller, so he
    // seems further away. He must be drawn first.
    p.translate(view.center().x() + 40, view.bottom() - 26);
    // A man would take 0.42 of the view's height, 55 pixels of 132. Here the nation's size counts,
    // so a dwarf is shorter than an elf.
    p.scale(view.height() * 0.42 / 40.0 * b->size, view.height() * 0.42 / 40.0 * b->size);
    Humanoid(p, archer, hc, PoseOf("attack", 2), false);
    p.restore();
    SBody sword = *b;
    sword.weapon = Weapon::Sword;
    sword.shield = true;
    p.save();
    // The nearer figure: 0.55 of the height for a man, or 73 pixels of 132.
    p.translate(view.center().x() - 20, view.bottom() - 10);
    p.scale(view.height() * 0.55 / 40.0 * b->size, view.height() * 0.55 / 40.0 * b->size);
    Humanoid(p, sword, hc, PoseOf("attack", 1), false);
    p.restore();
    // Takes the clip off again, so the frame's outer half isn't cut away.
    p.restore();
    p.setPen(QPen(Shade(hc, 0.3), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(view);
    // The lower half stays quiet: the help's lines are laid over it.
    p.fillRect(QRectF(12, height / 2.0 + 6, width - 24, height / 2.0 - 18), QColor(28, 30, 40));
    return true;
}

} // namespace assetgen::art
