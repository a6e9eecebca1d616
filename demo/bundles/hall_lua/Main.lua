-- The lobby's entry: the host runs Main.Init and Main.Start once the lobby bundles are loaded.
function _vLualoadedFinish(name) HostCore.Util.Log('[demo] loaded script ' .. name) end
function _vModuleLualoadedFinish(name) HostCore.Util.Log('[demo] loaded module script ' .. name) end

local log = require('common.log')
local events = require('common.events')
local install = require('common.install')

local GameManager = HostCore.GameManager
local ResourceManager = HostCore.ResourceManager
local SoundManager = HostCore.SoundManager

local Main = {}

local function loadModule(moduleName, folder)
  local answer
  GameManager.LoadGameModule(moduleName, folder, function(result) answer = result end)
  while answer == nil do Routine.Frames(1) end
  log.info('LoadGameModule %s: %s', moduleName, answer)
  return answer
end

local function loadNamedBundle(name)
  local done = false
  GameManager.LoadHallAssetBundle({name}, function() done = true end)
  while not done do Routine.Frames(1) end
  local notice = ResourceManager.LoadAsset('extra', 'notice')
  log.info('LoadHallAssetBundle %s: asset %s', name, notice and notice.name or 'missing')
end

local function run()
  events.post('demo.hello', 'posted from Main.Start')
  loadModule('Hall', 'Hall')
  local room = ResourceManager.LoadPrefab('room', 'room')
  log.info('Hall module: room spawned with %d children', room and room.childCount or -1)

  if loadModule('Fish', 'Fish') == 'nofile' then
    install.module('Fish', 'Fish')
    if loadModule('Fish', 'Fish') == 'ok' then require('fish.game').Enter() end
  end

  if install.file('extra.u3d') then loadNamedBundle('Extra.u3d') end

  Routine.Wait(2)
  log.info('quitting')
  Engine.Application.Quit()
end

-- The phone: a few device facts, then a photo from the album; its path comes back as a
-- message from the host activity, a frame or so later.
local function phone()
  Client.Init()
  log.info('device id %s, SDK int %d, storage permission %s', Client.GetDeviceId(), Client.GetAndroidSDKInt(),
           tostring(Client.CheckStoragePermission()))
  NotificationToLua.OnPickPhotoBack = function(path) log.info('album photo %s', path) end
  Client.OpenPhotoAlbum()
end

-- The SDKs: the push token's length once the activity sends it, an analytics event once the
-- cloud SDK is up, and the distance of two fixed points.
local function sdks()
  FirebaseUtil.ReqToken()
  local frames = 0
  while FirebaseUtil.GetToken() == nil and frames < 120 do Routine.Frames(1) frames = frames + 1 end
  local token = FirebaseUtil.GetToken()
  log.info('push token %s', token and ('of ' .. #token .. ' characters') or 'never came')
  frames = 0
  while not FirebaseUtil.IsInitialized and frames < 120 do Routine.Frames(1) frames = frames + 1 end
  if FirebaseUtil.IsInitialized then
    FirebaseUtil.LogEvent('lobby_open', '{"module":"Hall"}')
    log.info('analytics event lobby_open logged')
  end
  local here = Engine.Node.New('Baidu'):AddComponent(BaiduUtil)
  log.info('Kuala Lumpur to Jakarta: %.0f m', here:LantitudeLongitudeDist(101.6869, 3.139, 106.8456, -6.2088))
end

function Main.Init()
  log.info('Main.Init: module %s, data folder %s', AppInfo.moduleName, HostCore.Util.dataPath)
  NotificationToLua.OnPause = function() log.info('NotificationToLua.OnPause') end
  NotificationToLua.OnResume = function() log.info('NotificationToLua.OnResume') end
  events.on('demo.hello', function(...) log.info('MessageCenter delivered demo.hello') end)
end

function Main.Start()
  log.info('Main.Start')
  local panel = ResourceManager.LoadPrefab('lobby', 'panel')
  log.info('lobby panel spawned with %d children', panel and panel.childCount or -1)
  require('screen').Show()
  require('lists').Show()
  if panel then
    -- The lobby's entrance: the game list slides in, rests, and the title fades; the title
    -- turns by itself (its template carries a rotation tween).
    local list, title = panel.transform:Find('GameList').node, panel.transform:Find('Title').node
    DoTween.Sequence()
      :Append(DoTween.LocalMoveTo(list, {x = 0, y = -20, z = 0}, 0.3):Ease(27))
      :AppendInterval(0.2)
      :Append(DoTween.FadeTo(title, 255, 0.3))
      :OnComplete(function() log.info('lobby tween sequence complete') end)
    log.info('lucky draw %d', Engine.Random.Range(0, 1000000))
  end
  -- A template's skinned grid, reduced to half its vertices from the records built here.
  local simplified = ResourceManager.LoadPrefab('lobby', 'simplified')
  if simplified then
    local mgr = simplified.node:GetComponent(MeshSimplifyMgr)
    mgr:ComputeData(true)
    mgr:ComputeMesh(0.5)
    local body = simplified:Find('Body').node
    log.info('grid mesh simplified to %d vertices', body:GetComponent(Engine.SkinnedRenderer).sharedMesh.vertexCount)
  end
  SoundManager.PlayBacksound('bgm', true, 'lobby')
  SoundManager.PlaySound('click', 1, 'lobby')
  log.info('sound: music and a click playing')
  phone()
  require('effects').Run()
  Routine.Start(run)
  Routine.Start(sdks)
  Routine.Start(require('network').Run)
  Routine.Start(require('web').Run)
  Routine.Start(require('recycling').Run)
  Routine.Start(require('widgets').Run)
end

return Main
