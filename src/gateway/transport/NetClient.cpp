/*
 * Keeps one logical connection on top of replaceable channels. `SetAddress` records where to go,
 * `Connect` makes a channel of the matching kind and hooks the three relays to it, and the relays
 * turn its reports into a virtual hook followed by a public event. A relay ignores a channel that
 * is no longer the current one, so a late report from a replaced channel changes nothing.
 * `Disconnect` is the common way out, used by a change of address, a new connect and a reported
 * close.
 */
#include "gateway/transport/NetClient.h"

#include <algorithm>

#include <fmt/format.h>

#include "gateway/transport/TcpChannel.h"
#include "gateway/transport/WsChannel.h"
#include "platform/base/Strings.h"

namespace KavriFramework {
namespace {

constexpr int kShortestKeepAliveMs = 1000;

}  // namespace

NetClient::NetClient(std::string name, int keepAlive)
    : Name(std::move(name)), KeepAliveMillSec(std::max(kShortestKeepAliveMs, keepAlive)) {}

void NetClient::SetAddress(const std::string& addr, std::uint16_t port, SubProtocolList args) {
    if (addr.starts_with("ws://") || addr.starts_with("wss://")) {
        if (NetType == NetType::Websocket && Address == addr && SubProtocols == args) return;
        // Runs before the fields change, so an `OnDisconnect` override still sees the old address.
        Disconnect();
        NetType = NetType::Websocket;
        Address = addr;
        SubProtocols = std::move(args);
    } else {
        // Whatever lacks a known prefix becomes `UDP` too, which is accepted here and makes
        // `GetChannel` throw at the next connect.
        const auto kind = addr.starts_with("tcp://") ? NetType::TCP : NetType::UDP;
        const std::string host = Strings::ReplaceAll(Strings::ReplaceAll(addr, "tcp://", ""), "udp://", "");
        if (NetType == kind && Address == host && Port == port) return;
        Disconnect();
        NetType = kind;
        Address = host;
        Port = port;
    }
    // Matters when an `OnDisconnect` override connects again during the `Disconnect` above: that
    // channel still aims at the old address, and the flag lets the next `Connect` replace it
    // although it is `CONNECTING`.
    addrDirty = true;
}

bool NetClient::Connect(int timeoutMill, bool isVerifyWebCertificate) {
    if (State() == NetState::CONNECTING && !addrDirty) return false;
    Disconnect();
    // If this throws, no channel is left, because the old one has already been dropped.
    channel = GetChannel(NetType);
    addrDirty = false;
    channel->OnOpen = {this, &NetClient::RelayOpen};
    channel->OnReciveData = {this, &NetClient::RelayData};
    channel->OnClose = {this, &NetClient::RelayClose};
    channel->Connect(timeoutMill, KeepAliveMillSec, isVerifyWebCertificate);
    return true;
}

void NetClient::Disconnect() {
    // Emptied first, so that a nested call from the hook returns at once and the relays no longer
    // recognise the dropped channel.
    const auto dropped = std::exchange(channel, nullptr);
    if (!dropped) return;
    dropped->Disconnect();
    OnDisconnect();
}

bool NetClient::SendData(std::string data) {
    return channel && channel->SendData(std::move(data));
}

std::string NetClient::FinalAddr() const {
    return channel ? channel->FinalAddress().value_or(Address) : Address;
}

std::string NetClient::GetIdentify() {
    // The counter gives each channel its own id: a client named "Main" makes "Main_0", then
    // "Main_1".
    return fmt::format("{}_{}", Name, counter++);
}

std::shared_ptr<IChannel> NetClient::GetChannel(KavriFramework::NetType type) {
    if (type == NetType::TCP) return std::make_shared<TcpChannel>(GetIdentify(), Address, Port);
    if (type != NetType::Websocket) throw std::runtime_error("[NetClient] GetChannel Failed:" + EnumName(type));
    return std::make_shared<WsChannel>(GetIdentify(), Address,
                                       SubProtocols ? *SubProtocols : std::vector<std::string>());
}

void NetClient::RelayOpen(IChannel& source) {
    const auto self = shared_from_this();
    if (&source != channel.get()) return;
    OnConnectEvent();
    OnConnect.Raise(*this);
}

void NetClient::RelayData(IChannel& source, const std::string& data) {
    const auto self = shared_from_this();
    if (&source != channel.get()) return;
    OnReciveDataEvent(data);
    OnMessage.Raise(*this, data);
}

void NetClient::RelayClose(IChannel& source, const std::string& reason) {
    const auto self = shared_from_this();
    if (&source != channel.get()) return;
    Error = reason;
    // Reason and state are read before `Disconnect`, which would move a TCP channel on to
    // `DISCONNECTED`: after a timeout, `State()` goes on answering `TIMEOUT`.
    state = source.State();
    Disconnect();
    OnCloseEvent();
    OnClose.Raise(*this);
}

}  // namespace KavriFramework
