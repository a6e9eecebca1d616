-- Stands in for the downloader: copies a module folder (its list and its bundles) or one file
-- from the package into the writable data folder.
local Util = HostCore.Util
local log = require('common.log')

local install = {}
local source = Engine.Application.streamingAssetsPath .. '/'

function install.file(name)
  local bytes = Util.ReadBytes(source .. name)
  if bytes == nil then
    log.warn('install: %s is not in the package', name)
    return false
  end
  Util.WriteBytes(Util.dataPath .. name, bytes)
  return true
end

-- The list's keys, as the host reads them: lines with exactly one "=".
local function keys(text)
  local out = {}
  for line in text:gmatch('[^\n]+') do
    local key, count = line:gsub('=.*$', '')
    if count == 1 and select(2, line:gsub('=', '')) == 1 then out[#out + 1] = key end
  end
  return out
end

function install.module(folder, moduleName)
  local list = folder .. '/' .. moduleName .. 'AssetsList.ini'
  if not install.file(list) then return false end
  for _, key in ipairs(keys(Util.ReadFile(Util.dataPath .. list))) do install.file(folder .. '/' .. key) end
  log.info('install: module %s copied into the data folder', moduleName)
  return true
end

return install
