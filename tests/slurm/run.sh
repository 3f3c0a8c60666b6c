#!/usr/bin/env bash
# The batch tests on a one-node Slurm cluster of this machine: munged (unless
# one runs), slurmctld and slurmd started with a configuration of the test's
# own (its state, spool, logs and pid files under the scratch directory, its
# own ports; batch jobs scheduled as they come, where Slurm's default may
# hold each for up to 3 s), tests/octave/test_batch.m run against it (or the command
# given), and the daemons this script started stopped by their pid files,
# whatever the outcome.  MAX_ARRAY_SIZE, where set, is the cluster's
# MaxArraySize (else Slurm's default); NODE_CPUS, where set, the CPUs the
# node offers (else the machine's), for tasks that mostly wait.
#   run.sh <module dir> <scratch dir> [command ...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
modules=$1
scratch=$2
dir=$scratch/slurm
rm -rf "$dir"
mkdir -p "$dir/state" "$dir/spool"
host=$(hostname -s)
cat > "$dir/slurm.conf" <<CONF
ClusterName=volktest
SlurmctldHost=$host
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
MpiDefault=none
ReturnToService=2
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/slurmctld.log
SlurmdLogFile=$dir/slurmd.log
SlurmctldPort=6937
SlurmdPort=6938
JobCompType=jobcomp/none
AccountingStorageType=accounting_storage/none
NodeName=$host CPUs=${NODE_CPUS:-$(nproc)} State=UNKNOWN
PartitionName=batch Nodes=$host Default=YES MaxTime=INFINITE State=UP
SchedulerParameters=batch_sched_delay=0
CONF
if [ -n "${NODE_CPUS:-}" ]; then
    echo "SlurmdParameters=config_overrides" >> "$dir/slurm.conf"
fi
if [ -n "${MAX_ARRAY_SIZE:-}" ]; then
    echo "MaxArraySize=$MAX_ARRAY_SIZE" >> "$dir/slurm.conf"
fi
export SLURM_CONF=$dir/slurm.conf

stop() {
    for d in slurmd slurmctld; do
        [ -f "$dir/$d.pid" ] && kill "$(cat "$dir/$d.pid")" 2>/dev/null || true
    done
    [ -n "${munge_pid:-}" ] && kill "$munge_pid" 2>/dev/null || true
}
trap stop EXIT

munge_pid=
if ! munge -n >/dev/null 2>&1; then
    [ -f /etc/munge/munge.key ] || { mkdir -p /etc/munge && dd if=/dev/urandom of=/etc/munge/munge.key bs=1 count=1024 2>/dev/null &&
                                     chown munge:munge /etc/munge/munge.key && chmod 400 /etc/munge/munge.key; }
    mkdir -p /run/munge /var/lib/munge /var/log/munge
    chown munge:munge /run/munge /var/lib/munge /var/log/munge
    munged --force --pid-file="$dir/munged.pid"
    munge_pid=$(cat "$dir/munged.pid")
fi
slurmctld -f "$SLURM_CONF"
slurmd -f "$SLURM_CONF"
for i in $(seq 60); do
    state=$(sinfo -h -o %t 2>/dev/null || true)
    [[ $state == *idle* ]] && break
    sleep 1
done
sinfo
shift 2
if [ $# -gt 0 ]; then
    "$@"
else
    octave-cli --no-gui --norc --no-history "$here/../octave/test_batch.m" "$modules" "$scratch" slurm
fi
