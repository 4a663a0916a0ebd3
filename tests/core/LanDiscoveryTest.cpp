/*
 * Checks the address and text rules behind joining a LAN game, without opening a socket. Net
 * shortens an address to a code and completes a typed code from the local address, and it picks
 * one interface out of a list for its own address and for broadcasts. DiscoveryBeacon writes and
 * reads the line by which a host announces itself.
 */
#include <gtest/gtest.h>

#include "core/net/DiscoveryBeacon.hpp"
#include "core/net/Net.hpp"

using namespace zorvat;

TEST(JoinCode, FromAnAddress) {
  struct Case { const char* address; const char* code; };
  const Case cases[] = {
      {"192.168.1.42", "1042"}, {"10.0.12.7", "12007"}, {"10.1.0.5", "0005"},
      {"172.16.255.255", "255255"}, {"not an address", "not an address"}, {"1.2.3", "1.2.3"},
  };
  for (const auto& c : cases) EXPECT_EQ(Net::code_for(c.address), c.code) << c.address;
}

// The last three digits are the fourth number and those before them the third, 0 if there are
// none. The first two numbers come from the local address, here 192.168. So 5 means 0 and 5, while
// 999 and 256000 fail because one part exceeds 255. Four numbers split by punctuation or spaces
// are taken as a full address; two, three or five are refused.
TEST(JoinCode, TypedCodesAndAddressesBackToAnAddress) {
  struct Case { const char* typed; const char* want; };
  const Case cases[] = {
      {"1042", "192.168.1.42"},       {"0005", "192.168.0.5"},      {"5", "192.168.0.5"},
      {"255255", "192.168.255.255"},  {"+1042", "192.168.1.42"},    {"  1042 ", "192.168.1.42"},
      {"999", ""},                    {"256000", ""},               {"1234567", ""},
      {"1,042", ""},                  {"1 042", ""},                // a thousands separator makes two parts
      {"10.0.12.7", "10.0.12.7"},     {"10 0 12 7", "10.0.12.7"},  {"10-0-12-7", "10.0.12.7"},
      {"10..0.12.7.", "10.0.12.7"},   {"#10*0/12,7", "10.0.12.7"}, {"192.168.001.042", "192.168.1.42"},
      {"10.0.12.256", ""},            {"10.0.x.7", ""},             {"1.2.3", ""},
      {"", ""},                       {"abc", ""},                  {"10.0.12.7.8", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Net::parse_code(c.typed, "192.168.7.9"), c.want) << "'" << c.typed << "'";
  // The code itself is fine, but without a proper local address there are no first two numbers to
  // put before it.
  EXPECT_EQ(Net::parse_code("1042", "not four parts"), "");
}

TEST(JoinCode, TheLocalAddressPrefersWifiAndNeverMobileData) {
  struct Case { std::vector<NetInterface> interfaces; const char* want; };
  const Case cases[] = {
      {{{"lo", {"127.0.0.1"}}, {"wlan0", {"192.168.1.20"}}}, "192.168.1.20"},
      {{{"rmnet0", {"10.55.1.2"}}, {"tun0", {"10.8.0.2"}}}, "127.0.0.1"},   // only mobile data and tunnels
      {{{"docker0", {"172.17.0.1"}}, {"eth0", {"192.168.0.9"}}}, "192.168.0.9"},
      // Containers, bridges, taps and VPNs come before the Wi-Fi in the platform's list.
      {{{"docker0", {"172.17.0.1"}}, {"virbr0", {"192.168.122.1"}}, {"tap0", {"10.0.5.1"}},
        {"wg0", {"10.66.0.2"}}, {"br-3f2a", {"172.18.0.1"}}, {"veth12", {"10.1.1.1"}},
        {"wlp2s0", {"192.168.1.23"}}}, "192.168.1.23"},
      {{{"docker0", {"172.17.0.1"}}, {"tap0", {"10.0.5.1"}}}, "127.0.0.1"},
      {{{"enp3s0", {"10.0.0.8"}}}, "10.0.0.8"},
      {{{"wlx00c0ca", {"84.1.1.1"}}, {"eno1", {"192.168.5.5"}}}, "192.168.5.5"},
      {{{"eth0", {"192.168.0.9"}}, {"en1", {"192.168.0.10"}}}, "192.168.0.9"},  // a tie keeps the first
      {{{"eth0", {"169.254.3.3", "fe80::1"}}}, "127.0.0.1"},
      {{{"WiFi", {"84.12.3.4"}}}, "84.12.3.4"},
      {{}, "127.0.0.1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Net::choose_ip(c.interfaces), c.want);
  EXPECT_EQ(Net::code_for(Net::choose_ip({})), "0001");
  // An IPv4 address written in its IPv6-mapped form is brought back to the plain one, without the
  // spaces around it.
  EXPECT_EQ(Net::clean_ip(" ::ffff:192.168.1.4 "), "192.168.1.4");
}

TEST(DiscoveryBeacon, OnlyTheGamesBeaconsAndSaneFields) {
  EXPECT_EQ(DiscoveryBeacon::text("IRON FALCON", 2, 4), "ZORVAT|IRON FALCON|2|4");
  auto b = DiscoveryBeacon::parse("ZORVAT|IRON FALCON|2|4");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->name, "IRON FALCON");
  EXPECT_FALSE(b->full());
  EXPECT_TRUE(DiscoveryBeacon::parse("ZORVAT|X|4|4")->full());
  EXPECT_FALSE(DiscoveryBeacon::parse("ZORVAT|X|4")->full());        // too few fields to be full
  EXPECT_FALSE(DiscoveryBeacon::parse("ZORVAT|X|many|4")->full());
  EXPECT_TRUE(DiscoveryBeacon::parse("ZORVAT|"));                     // a nameless host still lists
  // Without the bar after the tag it is not a beacon, even though an empty name after the bar is
  // accepted.
  EXPECT_FALSE(DiscoveryBeacon::parse("ZORVAT"));
  EXPECT_FALSE(DiscoveryBeacon::parse("OTHER|X|1|4"));
  EXPECT_FALSE(DiscoveryBeacon::parse("zorvat|X|1|4"));
  auto noisy = DiscoveryBeacon::parse(std::string("ZORVAT|A\x01\nB") + std::string(200, 'x') + "|1|4");
  ASSERT_TRUE(noisy);
  // The control characters between A and B are dropped, which makes the two letters neighbours.
  EXPECT_EQ(noisy->name.substr(0, 2), "AB");
  EXPECT_LE(noisy->name.size(), DiscoveryBeacon::NAME_LIMIT);
  auto cut = DiscoveryBeacon::parse("ZORVAT|" + std::string(31, 'a') + "\xE2\x98\x85|1|4");  // ★ across the cut
  // The star takes three bytes. Keeping part of it would leave broken UTF-8 in the name, so the
  // whole character goes.
  EXPECT_EQ(cut->name, std::string(31, 'a'));
}

TEST(JoinCode, BeaconsGoToTheChosenInterfacesOwnBroadcastAddress) {
  NetInterface wifi{"wlp2s0", {"10.20.30.40"}, {"255.255.240.0"}, {""}};
  // The mask keeps 16 of the 30 in the third number and the host bits add 15, which gives 31.
  EXPECT_EQ(Net::choose_broadcast({wifi}), "10.20.31.255");  // from the netmask: not a.b.c.255
  wifi.broadcasts = {"10.20.47.255"};
  EXPECT_EQ(Net::choose_broadcast({wifi}), "10.20.47.255");  // the platform's own wins
  // The true flag rules this interface out, although nothing in the name "office" would.
  NetInterface vpn{"office", {"10.8.0.2"}, {"255.255.255.0"}, {"10.8.0.255"}, true};
  EXPECT_EQ(Net::choose_ip({vpn}), "127.0.0.1");
  EXPECT_EQ(Net::choose_broadcast({vpn}), "");
  // Here the last flag, false, does the same to an interface whose name and address would
  // otherwise qualify.
  NetInterface down{"eth0", {"192.168.0.3"}, {"255.255.255.0"}, {"192.168.0.255"}, false, false};
  EXPECT_EQ(Net::choose_ip({down}), "127.0.0.1");
}

TEST(DiscoveryBeacon, ABarInTheNameCannotShiftTheCounts) {
  struct Case { const char* name; };
  // Written as it stands, "A|4|4" would read back as A with 4 of 4 pilots, a full game. The name
  // ending in a backslash matters too, because it sits right against the bar that closes the
  // field.
  for (Case c : {Case{"A|4|4"}, Case{"|"}, Case{"back\\slash"}, Case{"end\\"}, Case{"plain"}}) {
    const std::string text = DiscoveryBeacon::text(c.name, 1, 4);
    auto b = DiscoveryBeacon::parse(text);
    ASSERT_TRUE(b) << c.name;
    EXPECT_EQ(b->name, c.name);
    EXPECT_EQ(b->pilots, 1) << c.name;
    EXPECT_EQ(b->max, 4) << c.name;
    EXPECT_FALSE(b->full()) << c.name;
  }
  // An overlong line is refused outright, unlike the 200-character name in the test above, which
  // is just shortened.
  EXPECT_FALSE(DiscoveryBeacon::parse("ZORVAT|" + std::string(600, 'x') + "|1|4"));  // too long to be one
}
